// Start-up of the windows: each run is a fresh process that builds the three windows as the
// program does, shows the main window and reports once the window has been shown and painted.
// The parent times process start to that report; the median of 10 runs is printed, with the
// resident memory the last child reports.

#include "ui/Unit1/Unit1.h"
#include "ui/Unit2/Unit2.h"
#include "ui/Unit3/Unit3.h"
#include "ui/platform/application.h"
#include "ui/platform/player_setup.h"
#include "ui/platform/seams.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 10;

// Resident set size in kilobytes, from /proc/self/status (0 where there is none).
long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

// With --stages, the child also tells how long each step of its start took.
void stage(bool report, QElapsedTimer& clock, const char* name) {
    if (report) {
        std::fprintf(stderr, "%-22s %6.1f ms\n", name, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        clock.restart();
    }
}

int runChild(int argc, char** argv) {
    const bool report = argc > 2 && QByteArray(argv[2]) == "--stages";
    QElapsedTimer clock;
    clock.start();
    std::setlocale(LC_ALL, "");
    mekanor::platform::preparePlayer();
    mekanor::platform::Application application(argc, argv);
    stage(report, clock, "application");
    TForm1 form1;
    stage(report, clock, "main window");
    TForm2 form2(&form1);
    TForm3 form3(&form1);
    form1.setSecondaryWindows(&form2, &form3);
    stage(report, clock, "About and Settings");
    form1.show();
    stage(report, clock, "show");
    // Runs once the event loop has handled the show and the first paint.
    QTimer::singleShot(0, [] {
        std::printf("shown %ld\n", residentKilobytes());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    const int status = application.exec();
    mekanor::platform::music().play(nullptr, 0, 0);
    return status;
}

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
    std::vector<double> milliseconds;
    long resident = 0;
    for (int run = 0; run < kRuns; ++run) {
        QProcess child;
        child.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        if (!child.waitForReadyRead(30000)) {
            std::fprintf(stderr, "the child did not show its window\n");
            return 1;
        }
        milliseconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        resident = child.readAllStandardOutput().trimmed().split(' ').value(1).toLong();
        child.waitForFinished(30000);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const double median = (milliseconds[kRuns / 2 - 1] + milliseconds[kRuns / 2]) / 2;
    std::printf("start to main window shown: median %.1f ms (min %.1f, max %.1f, %d runs)\n", median,
                milliseconds.front(), milliseconds.back(), kRuns);
    std::printf("resident memory after start: %.1f MB\n", static_cast<double>(resident) / 1024.0);
    return 0;
}
