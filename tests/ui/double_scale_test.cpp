// On a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2, as CTest runs these) the windows'
// pictures are drawn from their twins at twice the size: their edges are as sharp as at ratio 1,
// not a picture of half the pixels stretched soft. Run at ratio 1, the tests are skipped.

#include "main_window_fixture.h"
#include "ui/pictures/pictures.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace mekanor::testing {
namespace {

// How sharp a picture's edges are: the mean of the strongest 2 % of the steps in brightness
// between neighbouring pixels. A picture stretched to twice its size spreads each step over two
// pixels and scores about half.
double edgeSharpness(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<int> steps;
    for (int y = 0; y + 1 < image.height(); ++y) {
        for (int x = 0; x + 1 < image.width(); ++x) {
            const int here = qGray(image.pixel(x, y));
            steps.push_back(std::abs(here - qGray(image.pixel(x + 1, y))));
            steps.push_back(std::abs(here - qGray(image.pixel(x, y + 1))));
        }
    }
    const std::size_t strongest = std::max<std::size_t>(1, steps.size() / 50);
    std::partial_sort(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(strongest), steps.end(),
                      std::greater<>());
    double sum = 0;
    for (std::size_t i = 0; i < strongest; ++i) sum += steps[i];
    return sum / static_cast<double>(strongest);
}

// The picture file as the window shows it at ratio 1: over the window's background.
QImage shownAtRatioOne(const char* resource, const QColor& background) {
    const QImage file(QString::fromLatin1(resource));
    QImage shown(file.size(), QImage::Format_RGB32);
    shown.fill(background);
    QPainter painter(&shown);
    painter.drawImage(0, 0, file);
    return shown;
}

class DoubleScaleTest : public MainWindowTest {
  protected:
    void SetUp() override {
        if (qApp->devicePixelRatio() < 2) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
        MainWindowTest::SetUp();
    }
};

struct PictureOnWindow {
    const char* control;
    const char* resource;
};

TEST_F(DoubleScaleTest, PicturesAreAsSharpAsAtRatioOne) {
    const PictureOnWindow cases[] = {
        {"Image4", pictures::kGeneral}, {"Image6", pictures::kSettings}, {"Image3", pictures::kInformation}};
    for (const PictureOnWindow& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* picture = control(c.control);
        const QImage grabbed = picture->grab().toImage();
        ASSERT_EQ(grabbed.size(), picture->size() * 2) << "not drawn at device pixel ratio 2";
        const double atRatioOne =
            edgeSharpness(shownAtRatioOne(c.resource, form->palette().window().color()));
        // Drawn from the twin the pictures score 0.83 to 0.87 of their sharpness at ratio 1 (the
        // finer drawing spreads some edges over two of its smaller pixels); stretched, 0.40 to 0.43.
        EXPECT_GE(edgeSharpness(grabbed), 0.75 * atRatioOne);
    }
}

}  // namespace
}  // namespace mekanor::testing
