// The built program as the desktop meets it, started as its own process: the icon its window
// gives the task bar, and a second start on the same display handed over to the first.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The window manager and a loaded machine answer in their own time.
constexpr int kPatienceMs = 60000;

// What an X tool (xdotool, xprop) prints; empty when it fails.
QString ask(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(kPatienceMs) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A window's property as xprop shows it, whole (the icon at 256 x 256 alone is 256 KiB).
QString property(const QString& window, const char* name) {
    return ask(QStringLiteral("xprop"), {QStringLiteral("-len"), QStringLiteral("4000000"),
                                         QStringLiteral("-id"), window, QString::fromLatin1(name)});
}

// The program with a private runtime folder (its socket goes there) and the disk audio driver,
// which creates its file only when the program opens the sound device.
class Program {
  public:
    Program(const QString& runtime, const QString& audioFile) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
        environment.insert(QStringLiteral("SDL_DISKAUDIOFILE"), audioFile);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(MEKANOR_PROGRAM), QStringList());
        EXPECT_TRUE(process_.waitForStarted(kPatienceMs));
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kPatienceMs);
        }
    }

    // The id of the program's visible window, once it shows. xdotool's search gives up at once
    // when a window it is looking at goes away meanwhile (X's BadWindow: the toolkit makes and
    // drops windows while starting), so a failed search is asked again until the patience ends.
    QString window() {
        QElapsedTimer waited;
        waited.start();
        QString found;
        while (found.isEmpty() && waited.elapsed() < kPatienceMs && process_.state() == QProcess::Running) {
            found = ask(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--pid"), QString::number(process_.processId())});
        }
        return found.section(QLatin1Char('\n'), 0, 0);
    }

    QProcess& process() { return process_; }

  private:
    QProcess process_;
};

class ProgramTest : public ::testing::Test {
  protected:
    QString audioFile(const char* name) const {
        return QDir(runtime.path()).filePath(QString::fromLatin1(name));
    }
    QTemporaryDir runtime;
};

TEST_F(ProgramTest, WindowGivesTheDesktopItsIconAtEverySize) {
    Program program(runtime.path(), audioFile("music.raw"));
    const QString window = program.window();
    ASSERT_FALSE(window.isEmpty()) << "the program's window did not show";
    const QString icon = property(window, "_NET_WM_ICON");
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.contains(QStringLiteral("Icon (%1 x %1):").arg(size)));
    }
}

TEST_F(ProgramTest, SecondStartBringsTheFirstForwardAndEndsWithoutSound) {
    Program first(runtime.path(), audioFile("first.raw"));
    const QString window = first.window();
    ASSERT_FALSE(window.isEmpty()) << "the program's window did not show";
    // The user minimised it and forgot about it.
    ask(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), window});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return property(window, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_HIDDEN")); },
        kPatienceMs));

    Program second(runtime.path(), audioFile("second.raw"));
    ASSERT_TRUE(second.process().waitForFinished(kPatienceMs)) << "the second start did not end";
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(audioFile("second.raw"))) << "the second start opened the sound device";

    const QString active = QStringLiteral("0x%1").arg(window.toULongLong(), 0, 16);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return ask(QStringLiteral("xprop"),
                       {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")})
                .endsWith(active);
        },
        kPatienceMs))
        << "the first program's window is not the active one";
    EXPECT_FALSE(property(window, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_HIDDEN")));
}

TEST_F(ProgramTest, ProgramKilledWhileRunningDoesNotBlockTheNextStart) {
    {
        Program crashed(runtime.path(), audioFile("crashed.raw"));
        ASSERT_FALSE(crashed.window().isEmpty()) << "the program's window did not show";
        crashed.process().kill();
        ASSERT_TRUE(crashed.process().waitForFinished(kPatienceMs));
    }
    ASSERT_FALSE(QDir(runtime.path()).entryList({QStringLiteral("mekanor-*")}, QDir::System).isEmpty())
        << "no socket was left behind to test with";
    Program next(runtime.path(), audioFile("next.raw"));
    EXPECT_FALSE(next.window().isEmpty()) << "the next start showed no window";
    EXPECT_EQ(next.process().state(), QProcess::Running);
}

}  // namespace
