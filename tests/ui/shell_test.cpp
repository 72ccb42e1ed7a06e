// The shell behaviours of the main window: music icons, donate panel, About and Settings,
// links, "Выход" and closing; and the cue of every action in its place among the steps.

#include "main_window_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

namespace mekanor::testing {
namespace {

const QString kCapsnd = QStringLiteral("cue CAPSND");

TEST_F(MainWindowTest, MusicIconsPauseAndResumeOnlyFromTheirState) {
    click("Image7");
    EXPECT_EQ(fake.log, QStringList({kCapsnd, QStringLiteral("music pause")}));
    EXPECT_EQ(MusicPaused, 1);
    EXPECT_FALSE(control("Image7")->isVisible());
    EXPECT_TRUE(control("Image8")->isVisible());

    fake.log.clear();
    click("Image7");  // hidden now, and the state says paused: nothing happens
    EXPECT_TRUE(fake.log.isEmpty());

    click("Image8");
    EXPECT_EQ(fake.log, QStringList({kCapsnd, QStringLiteral("music resume")}));
    EXPECT_EQ(MusicPaused, 0);
    EXPECT_TRUE(control("Image7")->isVisible());
    EXPECT_FALSE(control("Image8")->isVisible());

    fake.log.clear();
    click("Image8");
    EXPECT_TRUE(fake.log.isEmpty());
}

TEST_F(MainWindowTest, DonateBadgeTogglesTheHeight) {
    const int heights[] = {798, 673, 798};
    for (int expected : heights) {
        fake.log.clear();
        click("Image2");
        EXPECT_EQ(fake.log, QStringList({QStringLiteral("cue baks")}));
        EXPECT_EQ(form->size(), QSize(488, expected));
    }
    // The whole panel shows at the taller height.
    EXPECT_LT(control("Image1")->geometry().bottom(), form->height());

    form->setClientHeight(760);  // any other height goes back to the start height
    click("Image2");
    EXPECT_EQ(form->size(), QSize(488, 673));
}

TEST_F(MainWindowTest, ExitAnsweredNoKeepsRunning) {
    fake.answers = {false};
    click("Button8");
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("file mywav.wav"),
                                     QStringLiteral("question Прими решение :) | Точно хочешь выйти ?")}));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowTest, ExitAnsweredYesEndsTheProcess) {
    fake.answers = {true};
    click("Button8");
    EXPECT_EQ(fake.log.last(), QStringLiteral("exit 0"));
}

// The real exit: a child copy of this test program answers Yes and must end with status 0
// before its own "return 3".
TEST(MainWindowExit, YesEndsTheProcessWithStatusZero) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--exit-child")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

TEST_F(MainWindowTest, ClosingStopsTheMusicWithoutCueOrQuestion) {
    click("Image7");
    fake.log.clear();
    form->close();
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("music stop")}));
    EXPECT_FALSE(form->isVisible());
}

struct OpenerCase {
    const char* picture;
    bool settings;
};

TEST_F(MainWindowTest, PicturesOpenTheirWindowOverTheDisabledMainWindow) {
    const OpenerCase openers[] = {{"Image3", false}, {"Image4", false}, {"Image6", true}};
    for (const OpenerCase& opener : openers) {
        SCOPED_TRACE(opener.picture);
        form->setEnabled(true);
        about.hide();
        settings.hide();
        fake.log.clear();
        click(opener.picture);
        EXPECT_EQ(fake.log, QStringList({kCapsnd}));
        EXPECT_FALSE(form->isEnabled());
        EXPECT_EQ(about.isVisible(), !opener.settings);
        EXPECT_EQ(settings.isVisible(), opener.settings);
        form->close();  // ignored while disabled
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(MainWindowTest, LinksTurnRedUnderThePointerAndOpenAfterTheirCue) {
    for (const char* name : {"Label2", "Label4"}) {
        SCOPED_TRACE(name);
        QWidget* link = control(name);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(link, &enter);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(link, &leave);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }
    click("Label2");
    click("Label4");
    ASSERT_EQ(fake.log.size(), 4);
    EXPECT_EQ(fake.log[0], kCapsnd);
    EXPECT_TRUE(fake.log[1].startsWith(QStringLiteral("open https://")));
    EXPECT_TRUE(fake.log[1].contains(QStringLiteral("/vornhold/ru/profile/")));
    EXPECT_EQ(fake.log[2], kCapsnd);
    EXPECT_EQ(fake.log[3], QStringLiteral("open ") + control<QLabel>("Label4")->text());
}

// Every main-window action with the platform requests it makes, in order: the sounds of the
// cue table in their places among the steps.
struct CueRow {
    const char* action;
    std::function<void(TForm1&)> setUp;
    const char* control;
    QStringList expected;
};

class CueTable : public MainWindowTest, public ::testing::WithParamInterface<CueRow> {};

TEST_P(CueTable, PlaysItsCuesInOrder) {
    const CueRow& row = GetParam();
    row.setUp(*form);
    fake.log.clear();
    if (QByteArray(row.control).startsWith("RadioButton")) {
        QTest::mouseClick(control(row.control), Qt::LeftButton, {}, QPoint(70, 8));
    } else {
        click(row.control);
    }
    EXPECT_EQ(fake.log, row.expected);
}

const QString kClick = QStringLiteral("cue SOUNDCLICK");
const QString kFile = QStringLiteral("file mywav.wav");
const QString kWarn = QStringLiteral("warning Где данные? | Вы забыли ввести данные!");
const QString kAskClear = QStringLiteral("question Прими решение :) | Точно хочешь Очистить базу?");
const QString kAskExit = QStringLiteral("question Прими решение :) | Точно хочешь выйти ?");
const auto kNothing = [](TForm1&) {};

INSTANTIATE_TEST_SUITE_P(
    Actions, CueTable,
    ::testing::Values(
        CueRow{"item_missing_input", kNothing, "Button1", {kClick, kFile, kWarn}},
        CueRow{"gear_block_missing", kNothing, "Button2", {kClick, kFile, kWarn}},
        CueRow{"extra_block", kNothing, "Button4", {kClick}},
        CueRow{"save_empty", kNothing, "Button7", {kClick, kFile, kWarn}},
        CueRow{"clear", kNothing, "Button3", {kClick, kFile, kAskClear}},
        CueRow{"summary_empty", kNothing, "Button6", {kFile, kWarn}},
        CueRow{"governor", kNothing, "RadioButton2", {kCapsnd}},
        CueRow{"general",
               [](TForm1& window) {
                   QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("RadioButton2")),
                                     Qt::LeftButton, {}, QPoint(70, 8));
               },
               "RadioButton1",
               {kCapsnd}},
        CueRow{"forum_profile",
               kNothing,
               "Label2",
               {kCapsnd, QStringLiteral("open ") +
                             QString::fromLatin1("https://forum.vornhold.net/vornhold/ru/profile/ZORTAN")}},
        CueRow{"about", kNothing, "Image3", {kCapsnd}},
        CueRow{"general_portrait", kNothing, "Image4", {kCapsnd}},
        CueRow{"settings", kNothing, "Image6", {kCapsnd}},
        CueRow{"donate", kNothing, "Image2", {QStringLiteral("cue baks")}},
        CueRow{"music_off", kNothing, "Image7", {kCapsnd, QStringLiteral("music pause")}},
        CueRow{"exit", kNothing, "Button8", {kFile, kAskExit}}),
    [](const ::testing::TestParamInfo<CueRow>& param) { return std::string(param.param.action); });

}  // namespace
}  // namespace mekanor::testing

namespace mekanor::testing {
namespace {

// With MEKANOR_GRAB_DIR set, pictures of the window are written there, to look at by eye or to
// compare before and after a change: at start in General mode, in Governor mode, and in
// Governor mode with the donate panel shown and the music off.
TEST_F(MainWindowTest, GrabsTheWindowForALookByEye) {
    const QString folder = qEnvironmentVariable("MEKANOR_GRAB_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "MEKANOR_GRAB_DIR not set";
    }
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/general.png")));
    QTest::mouseClick(control("RadioButton2"), Qt::LeftButton, {}, QPoint(70, 8));
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/governor.png")));
    click("Image2");
    click("Image7");
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/governor_donate.png")));
}

}  // namespace
}  // namespace mekanor::testing
