// Start-up of the calculator against a Qt "hello world" (ui_hello_bench: a window with a label
// and a button) and against the same hello world that also opens the sound device
// (ui_hello_sound_bench). Each run is a fresh process that starts as the program does (the same
// start as the program's entry, one instance per display and the icon included), shows its main
// window, closes it once the first paint is done (the user's way out: the close handler
// stops the music) and ends. The parent times process start to the window shown, and reads the peak
// resident memory each child reports at its end; medians of 10 runs of each are printed, and the
// calculator's figures divided by each baseline's.
//
//   ui_startup_bench            the table of the three programs
//   ui_startup_bench --child    one start of the calculator (what callgrind measures)
//   ui_startup_bench --child --stages   the same, with the time of each step and the resident
//                                       memory after it on stderr
//   ui_startup_bench --child --grab FILE   the same, saving the picture of the main window to
//                                          FILE.png, of About and Settings to FILE-2.png, FILE-3.png

#include "after_first_paint.h"
#include "status_memory.h"
#include "ui/platform/application.h"
#include "ui/platform/real_services.h"
#include "ui/program.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 10;

// With --stages, the child also tells how long each step of its start took and the resident
// memory after it.
void stage(bool report, QElapsedTimer& clock, const char* name) {
    if (report) {
        std::fprintf(stderr, "%-22s %6.1f ms %8ld kB\n", name,
                     static_cast<double>(clock.nsecsElapsed()) / 1e6,
                     mekanor::bench::statusKilobytes("VmRSS"));
        clock.restart();
    }
}

int runChild(int argc, char** argv) {
    const bool report = argc > 2 && QByteArray(argv[2]) == "--stages";
    const QString grabFile =
        argc > 3 && QByteArray(argv[2]) == "--grab" ? QString::fromLocal8Bit(argv[3]) : QString();
    QElapsedTimer clock;
    clock.start();
    stage(report, clock, "libraries loaded");
    mekanor::program::prepareProcess();
    const mekanor::platform::Services services = mekanor::platform::realServices();
    mekanor::platform::Application application(argc, argv, services.boxes);
    stage(report, clock, "application");
    // Ends the program once the main window has been painted: a timer of its own would run
    // before the window system's expose and so end the program before anything is drawn.
    std::optional<mekanor::bench::AfterFirstPaint> closeWhenPainted;
    mekanor::program::StartWatch watch;
    watch.stepDone = [&](const char* step) { stage(report, clock, step); };
    watch.shown = [&](QWidget& main, QWidget& about, QWidget& settings) {
        closeWhenPainted.emplace(main, [&main, &about, &settings, &grabFile] {
            if (!grabFile.isEmpty()) {
                main.grab().save(grabFile + QStringLiteral(".png"));
                about.grab().save(grabFile + QStringLiteral("-2.png"));
                settings.grab().save(grabFile + QStringLiteral("-3.png"));
            }
            std::printf("shown\n");
            std::fflush(stdout);
            main.close();
        });
    };
    const int status = mekanor::program::runWindows(application, services, watch);
    stage(report, clock, "event loop and close");
    std::fprintf(stderr, "peak resident %ld kB\n", mekanor::bench::statusKilobytes("VmHWM"));
    return status;
}

struct Figures {
    double milliseconds = 0;
    long peakKilobytes = 0;
};

// One start of `program`: the time until it says "shown", and the peak memory it reports last.
bool runOnce(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
             Figures& figures) {
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    if (!child.waitForReadyRead(30000)) {
        std::fprintf(stderr, "%s did not show its window\n", qPrintable(program));
        return false;
    }
    figures.milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    child.waitForFinished(30000);
    const QByteArray report = child.readAllStandardError();
    const qsizetype at = report.lastIndexOf("peak resident ");
    figures.peakKilobytes = at < 0 ? 0 : report.mid(at + 14).split(' ').value(0).toLong();
    return true;
}

template <typename Field>
double median(std::vector<Figures> runs, Field field) {
    std::sort(runs.begin(), runs.end(),
              [&](const Figures& a, const Figures& b) { return a.*field < b.*field; });
    return (static_cast<double>(runs[kRuns / 2 - 1].*field) + static_cast<double>(runs[kRuns / 2].*field)) /
           2;
}

struct Program {
    const char* name;
    QString path;
    QStringList arguments;
    std::vector<Figures> runs = std::vector<Figures>(kRuns);
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--child") {
        return runChild(argc, argv);
    }
    QCoreApplication application(argc, argv);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    if (!environment.contains(QStringLiteral("SDL_AUDIODRIVER"))) {
        environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    }
    // A runtime folder of its own, so that the calculator's one-instance socket never meets a
    // program the user is running on this display (which would take the start over).
    const QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    const QString folder = QCoreApplication::applicationDirPath();
    Program programs[] = {
        {"calculator", QCoreApplication::applicationFilePath(), {QStringLiteral("--child")}},
        {"hello world", folder + QStringLiteral("/ui_hello_bench"), {}},
        {"hello + sound", folder + QStringLiteral("/ui_hello_sound_bench"), {}},
    };
    // Taking turns, so that a change of the machine's load falls on all alike.
    for (int run = 0; run < kRuns; ++run) {
        for (Program& program : programs) {
            if (!runOnce(program.path, program.arguments, environment, program.runs[run])) {
                return 1;
            }
        }
    }
    std::printf("start to main window shown, medians of %d runs\n", kRuns);
    std::printf("%-26s %10s %18s\n", "", "time (ms)", "peak resident (MB)");
    for (const Program& program : programs) {
        std::printf("%-26s %10.1f %18.1f\n", program.name, median(program.runs, &Figures::milliseconds),
                    median(program.runs, &Figures::peakKilobytes) / 1024.0);
    }
    const Program& calculator = programs[0];
    for (const Program& baseline : std::span(programs).subspan(1)) {
        std::printf(
            "%-26s %10.2f %18.2f\n", (std::string("calculator / ") + baseline.name).c_str(),
            median(calculator.runs, &Figures::milliseconds) / median(baseline.runs, &Figures::milliseconds),
            median(calculator.runs, &Figures::peakKilobytes) /
                median(baseline.runs, &Figures::peakKilobytes));
    }
    return 0;
}
