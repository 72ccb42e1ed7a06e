// The pictures compiled into the program: each is found under its resource path, with its size,
// beside its twin at twice the size for screens of device pixel ratio 2; the program icon at
// every size it is drawn at.

#include "ui/pictures/pictures.h"
#include "ui/forms/widgets.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

namespace mekanor::testing {
namespace {

struct PictureCase {
    const char* resource;
    int width;
    int height;
    bool alpha;
};

namespace pictures = mekanor::pictures;

const PictureCase kPictures[] = {
    {pictures::kGeneral, 90, 212, true},       {pictures::kGovernor, 90, 212, true},
    {pictures::kCalculator, 80, 106, true},    {pictures::kMusicOn, 32, 32, true},
    {pictures::kMusicOff, 32, 32, true},       {pictures::kSettings, 32, 32, true},
    {pictures::kInformation, 65, 65, true},    {pictures::kDonateBadge, 65, 65, true},
    {pictures::kDonatePanel, 467, 115, false},
};

QString twinOf(const char* resource) {
    const QString name = QString::fromLatin1(resource);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

TEST(Pictures, EveryPictureLoadsWithItsSize) {
    pictures::registerPictures();
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.resource);
        const QImage image(QString::fromLatin1(c.resource));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(c.width, c.height));
        EXPECT_EQ(image.hasAlphaChannel(), c.alpha);
        if (c.alpha) {
            // Round and shaped pictures leave their corners clear.
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        }
    }
}

// The windows read their pictures in the format the name's suffix gives, without the toolkit's
// guessing: the same size and the very pixels the guessing reader gives.
TEST(Pictures, ReadByTheirSuffixAsTheGuessingReaderReadsThem) {
    pictures::registerPictures();
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.resource);
        const QString resource = QString::fromLatin1(c.resource);
        EXPECT_EQ(forms::pictureSize(resource), QSize(c.width, c.height));
        const QPixmap read = forms::readPicture(resource);
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.toImage(), QPixmap(resource).toImage());
    }
    const QString missing = QStringLiteral(":/pictures/no_such_picture.png");
    EXPECT_FALSE(forms::pictureSize(missing).isValid());
    EXPECT_TRUE(forms::readPicture(missing).isNull());
}

// At device pixel ratio 2 every picture comes from its twin, which has twice its pixels and so
// shows at the same size; at ratio 1 the picture is the plain one.
TEST(Pictures, EveryPictureHasItsTwinAtTwiceTheSizeForRatioTwo) {
    pictures::registerPictures();
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.resource);
        const QString resource = QString::fromLatin1(c.resource);
        const QPixmap sharp = forms::readPicture(resource, 2);
        ASSERT_FALSE(sharp.isNull());
        EXPECT_EQ(sharp.size(), QSize(c.width, c.height) * 2);
        EXPECT_EQ(sharp.devicePixelRatio(), 2);
        EXPECT_EQ(sharp.deviceIndependentSize().toSize(), QSize(c.width, c.height));
        EXPECT_EQ(sharp.toImage(), QPixmap(twinOf(c.resource)).toImage());
        EXPECT_EQ(forms::readPicture(resource, 1).size(), QSize(c.width, c.height));
    }
}

TEST(Pictures, ProgramIconHasEverySizeDrawn) {
    const QIcon icon = pictures::programIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : pictures::kProgramIconSizes) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage drawn = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(drawn.size(), QSize(size, size));
        // A drawn icon, not a blank square: the shield's middle is opaque, the corner clear.
        EXPECT_EQ(qAlpha(drawn.pixel(size / 2, size / 2)), 255);
        EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
    }
}

}  // namespace
}  // namespace mekanor::testing
