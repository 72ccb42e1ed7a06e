/*
 * Builds a complete PNG in memory and writes it to disk in one go, without compressing the pixels.
 * saveStoredPng lays out the header, density and row bytes, storedZlib wraps the rows as a zlib
 * stream, and appendChunk frames each part with its length and CRC. Adler-32 closes the zlib
 * stream inside the image data, while CRC-32 closes each chunk around it.
 */
#include "stored_png.h"

#include <QByteArray>
#include <QFile>

#include <array>
#include <cstdint>

namespace art {

namespace {

constexpr int kStoredBlockBytes = 65535;  // the largest a deflate block without compression holds

std::uint32_t crc32(const QByteArray& bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFU;
    for (const char byte : bytes) c = table[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

std::uint32_t adler32(const QByteArray& bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : bytes) {
        // Reducing after every byte keeps both sums below 65521, so each fits its 16-bit half of
        // the result. The single byte 5 gives a = 6 and b = 6, hence 0x00060006.
        a = (a + static_cast<std::uint8_t>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void appendBigEndian(QByteArray& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>((value >> shift) & 0xFF));
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& body) {
    appendBigEndian(out, static_cast<std::uint32_t>(body.size()));
    // The CRC covers the four type bytes and the body but not the length, so the two are joined
    // first.
    const QByteArray typed = QByteArray(type, 4) + body;
    out.append(typed);
    appendBigEndian(out, crc32(typed));
}

// A zlib stream of `data` in stored deflate blocks.
QByteArray storedZlib(const QByteArray& data) {
    QByteArray out("\x78\x01", 2);
    qsizetype at = 0;
    // The body runs at least once, so empty data still gets one final block of length 0. 70000
    // bytes give a block of 65535 with flag 0, then one of 4465 with flag 1.
    do {
        const auto length = static_cast<std::uint16_t>(qMin<qsizetype>(kStoredBlockBytes, data.size() - at));
        const bool last = at + length == data.size();
        out.append(static_cast<char>(last ? 1 : 0));
        out.append(static_cast<char>(length & 0xFF)).append(static_cast<char>(length >> 8));
        const auto inverse = static_cast<std::uint16_t>(~length);
        out.append(static_cast<char>(inverse & 0xFF)).append(static_cast<char>(inverse >> 8));
        out.append(data.mid(at, length));
        at += length;
    } while (at < data.size());
    appendBigEndian(out, adler32(data));
    return out;
}

}  // namespace

bool saveStoredPng(const QImage& image, const QString& path) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(rgba.width()));
    appendBigEndian(header, static_cast<std::uint32_t>(rgba.height()));
    header.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    QByteArray density;
    appendBigEndian(density, static_cast<std::uint32_t>(rgba.dotsPerMeterX()));
    appendBigEndian(density, static_cast<std::uint32_t>(rgba.dotsPerMeterY()));
    density.append('\x01');  // per metre
    QByteArray rows;
    for (int y = 0; y < rgba.height(); ++y) {
        rows.append('\0');  // filter: none
        rows.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), qsizetype{rgba.width()} * 4);
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "pHYs", density);
    appendChunk(png, "IDAT", storedZlib(rows));
    appendChunk(png, "IEND", {});
    QFile file(path);
    // Flushing here lets an error in writing buffered bytes reach the caller instead of being lost
    // when the file closes.
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.flush();
}

}  // namespace art
