// The About window's two links and the four addresses of the program.

#include "secondary_windows_fixture.h"

#include "ui/forms/links.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"

#include <QEnterEvent>
#include <QFontDatabase>
#include <QTest>

namespace mekanor::testing {
namespace {

using forms::ClickableLabel;
namespace look = forms::look;

// What the links' font names: Comic Sans MS where installed, else the condensed stand-in.
QString comicOrStandIn() {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"Comic Sans MS", "DejaVu Sans Condensed", "DejaVu Sans"}) {
        if (installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive)) {
            return QString::fromLatin1(family);
        }
    }
    return QStringLiteral("Comic Sans MS");
}

const QColor kBlue(0, 0, 255);
const QColor kMoneyGreen(192, 220, 192);

struct LinkCase {
    const char* label;
    const char* address;
};

const LinkCase kLinks[] = {
    {"Label5", mekanor::links::kVideoChannel},
    {"Label6", mekanor::links::kSocialPage},
};

class AboutLinkTest : public AboutAndSettingsTest, public ::testing::WithParamInterface<LinkCase> {
  protected:
    ClickableLabel* link() {
        return about->findChild<ClickableLabel*>(QString::fromLatin1(GetParam().label));
    }
    QColor colour() { return link()->palette().color(QPalette::WindowText); }
};

TEST_P(AboutLinkTest, ClickPurgesTheCuesThenOpensTheAddress) {
    about->show();
    ASSERT_NE(link(), nullptr);
    QTest::mouseClick(link(), Qt::LeftButton);
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("purge"),
                                     QStringLiteral("open ") + QString::fromLatin1(GetParam().address)}));
}

// The About window's handlers run guarded as the main window's do: an error ends the handler
// and shows the error box, owned by the About window.
TEST_P(AboutLinkTest, AnErrorEndsTheHandlerInTheAboutWindowsErrorBox) {
    about->show();
    fake.openFails = true;
    QTest::mouseClick(link(), Qt::LeftButton);
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("purge"), QStringLiteral("error")}));
    EXPECT_EQ(fake.lastErrorOwner, about.get());
}

TEST_P(AboutLinkTest, PointerOverTurnsItBlueAndLeavingTurnsItMoneyGreen) {
    about->show();
    ASSERT_NE(link(), nullptr);
    EXPECT_EQ(colour(), kMoneyGreen);
    EXPECT_EQ(link()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(link()->toolTip().isEmpty());

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(link(), &enter);
    EXPECT_EQ(colour(), kBlue);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link(), &leave);
    EXPECT_EQ(colour(), kMoneyGreen);
    EXPECT_TRUE(fake.log.isEmpty()) << "hovering plays nothing and opens nothing";
}

INSTANTIATE_TEST_SUITE_P(Links, AboutLinkTest, ::testing::ValuesIn(kLinks),
                         [](const auto& row) { return std::string(row.param.label); });

TEST_F(AboutAndSettingsTest, LinksAreBoldComicSansOfAtMostSixteenPixels) {
    for (const char* name : {"Label5", "Label6"}) {
        SCOPED_TRACE(name);
        const QFont font = about->findChild<QWidget*>(QString::fromLatin1(name))->font();
        EXPECT_TRUE(font.bold());
        EXPECT_LE(font.pixelSize(), 16);  // smaller only where a wider stand-in face is used
        EXPECT_GE(font.pixelSize(), 9);
        EXPECT_EQ(font.families().value(0), comicOrStandIn());
    }
}

// The designed face when installed, else its stand-in, named once and by name alone: the
// font asks for exactly one installed family, so no fallback search runs for a missing one.
TEST(LookFont, NamesTheInstalledFaceOrItsFirstInstalledStandIn) {
    const QStringList installed = QFontDatabase::families();
    ASSERT_TRUE(installed.contains(QStringLiteral("DejaVu Sans")));
    struct Case {
        QString designed;
        QStringList standIns;
        QStringList expected;
    };
    const QString dejaVu = QStringLiteral("DejaVu Sans");
    const QString missing = QStringLiteral("No Such Face 1");
    const QString alsoMissing = QStringLiteral("No Such Face 2");
    const Case cases[] = {
        {dejaVu, {QStringLiteral("Liberation Sans")}, {dejaVu}},
        {missing, {alsoMissing, dejaVu}, {dejaVu}},
        {QStringLiteral("No Such Face 3"),
         {alsoMissing},
         {QStringLiteral("No Such Face 3"), alsoMissing, QStringLiteral("sans-serif")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.designed.toStdString());
        for (bool bold : {false, true}) {
            const QFont font = look::font(c.designed, c.standIns, 13, bold);
            EXPECT_EQ(font.families(), c.expected);
            EXPECT_EQ(font.pixelSize(), 13);
            EXPECT_EQ(font.bold(), bold);
        }
    }
}

// Every address is https with the path form its link promises, and a name after the prefix.
struct AddressCase {
    const char* name;
    const char* address;
    const char* pathPrefix;
    bool nameFollows;
};

const AddressCase kAddresses[] = {
    {"ForumProfile", mekanor::links::kForumProfile, "/vornhold/ru/profile/", true},
    {"ForumRussian", mekanor::links::kForumRussian, "/vornhold/ru/", false},
    {"VideoChannel", mekanor::links::kVideoChannel, "/user/", true},
    {"SocialPage", mekanor::links::kSocialPage, "/", true},
};

class AddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressTest, HttpsWithItsPathForm) {
    const QUrl url(QString::fromLatin1(GetParam().address), QUrl::StrictMode);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_FALSE(url.host().isEmpty());
    const QString path = url.path(QUrl::FullyEncoded);
    const QString prefix = QString::fromLatin1(GetParam().pathPrefix);
    ASSERT_TRUE(path.startsWith(prefix)) << path.toStdString();
    const QString rest = path.mid(prefix.size());
    EXPECT_EQ(!rest.isEmpty(), GetParam().nameFollows) << rest.toStdString();
    EXPECT_FALSE(rest.contains(QLatin1Char('/')));
}

INSTANTIATE_TEST_SUITE_P(Addresses, AddressTest, ::testing::ValuesIn(kAddresses),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mekanor::testing
