#pragma once
// PNG files whose pixels are stored as they are: every row unfiltered, the image data in
// uncompressed deflate blocks. Reading one is little more than a copy, which is what the
// pictures the main window paints at start are for; they are four to eight times larger.

#include <QImage>
#include <QString>

namespace art {

// Writes `image` (converted to 8-bit RGBA, not premultiplied) to `path` with the chunks Qt's
// writer gives (IHDR, pHYs from the image's dots per metre, IDAT, IEND). False when the file
// cannot be written.
bool saveStoredPng(const QImage& image, const QString& path);

}  // namespace art
