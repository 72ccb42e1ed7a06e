// The pictures compiled into the program: each is found under its resource path, with its size.

#include "ui/pictures/pictures.h"
#include "ui/forms/widgets.h"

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
    {pictures::kDonatePanel, 467, 115, false}, {pictures::kProgramIcon, 256, 256, true},
};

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

}  // namespace
}  // namespace mekanor::testing
