#include "ui/program.h"

#include "calc/save_file.h"
#include "ui/Unit1/Unit1.h"
#include "ui/Unit2/Unit2.h"
#include "ui/Unit3/Unit3.h"
#include "ui/pictures/pictures.h"
#include "ui/platform/player_setup.h"
#include "ui/platform/single_instance.h"

#include <csignal>
#include <initializer_list>

namespace mekanor::program {
namespace {

// Brings `window` forward on its desktop, restored if it was minimised.
void bringForward(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

// A later start of the program shows this one: the main window, and over it the About or
// Settings window when one is open (the main window is then disabled, waiting for it).
void showRunningProgram(QWidget& main, std::initializer_list<QWidget*> secondary) {
    bringForward(main);
    for (QWidget* window : secondary) {
        if (window->isVisible()) bringForward(*window);
    }
}

void report(const StartWatch& watch, const char* step) {
    if (watch.stepDone) watch.stepDone(step);
}

}  // namespace

void prepareProcess() {
    calc::adoptUserLocale();
#ifdef SIGXFSZ
    // Under a file-size limit a save then fails with "File too large" and says so, instead of
    // the signal ending the program and taking the unsaved base with it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    platform::preparePlayer();
}

int runWindows(platform::Application& application, const platform::Services& services,
               const StartWatch& watch) {
    // A second start on this display hands over to the running program before it opens a
    // window or the sound device.
    platform::SingleInstance instance(platform::instanceSocketName());
    if (instance.handOverToRunningProgram()) {
        return 0;
    }
    // The desktop file names the program to the desktop, which shows its icon in the task bar,
    // the window switcher and the title bars.
    QGuiApplication::setDesktopFileName(QStringLiteral(MEKANOR_DESKTOP_ID));
    QApplication::setWindowIcon(pictures::programIcon());
    report(watch, "single instance, icon");

    TForm1 form1(services);
    report(watch, "main window");
    TForm2 form2(&form1, services);
    TForm3 form3(&form1, services);
    form1.setSecondaryWindows(&form2, &form3);
    QObject::connect(&instance, &platform::SingleInstance::activationRequested, &form1, [&] {
        showRunningProgram(form1, {&form2, &form3});
    });
    report(watch, "About and Settings");
    form1.show();
    report(watch, "show");
    if (watch.shown) watch.shown(form1, form2, form3);
    return application.exec();
}

}  // namespace mekanor::program
