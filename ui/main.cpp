// The program entry: the command line, the application object, then the main window, the About
// window and the Settings window in that order, then the event loop until the application ends.

#include "calc/save_file.h"
#include "ui/Unit1/Unit1.h"
#include "ui/Unit2/Unit2.h"
#include "ui/Unit3/Unit3.h"
#include "ui/pictures/pictures.h"
#include "ui/platform/application.h"
#include "ui/platform/command_line.h"
#include "ui/platform/player_setup.h"
#include "ui/platform/real_services.h"
#include "ui/platform/single_instance.h"

#include <csignal>
#include <initializer_list>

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

}  // namespace

int main(int argc, char** argv) {
    namespace platform = mekanor::platform;
    // --help and --version need no display and start nothing.
    if (const auto answer = platform::answerInformationOptions(platform::argumentList(argc, argv),
                                                               QStringLiteral(MEKANOR_VERSION))) {
        platform::print(*answer);
        return answer->exitStatus;
    }
    // The saved base's character set and the decimal separator follow the user's locale.
    mekanor::calc::adoptUserLocale();
#ifdef SIGXFSZ
    // Under a file-size limit a save then fails with "File too large" and says so, instead of
    // the signal ending the program and taking the unsaved base with it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    platform::preparePlayer();
    const platform::Services services = platform::realServices();
    platform::Application application(argc, argv, services.boxes);
    if (const auto refusal = platform::refuseOtherArguments(QApplication::arguments())) {
        platform::print(*refusal);
        return refusal->exitStatus;
    }
    // A second start on this display hands over to the running program before it opens a
    // window or the sound device.
    platform::SingleInstance instance(platform::instanceSocketName());
    if (instance.handOverToRunningProgram()) {
        return 0;
    }
    // The desktop file names the program to the desktop, which shows its icon in the task bar,
    // the window switcher and the title bars.
    QGuiApplication::setDesktopFileName(QStringLiteral(MEKANOR_DESKTOP_ID));
    QApplication::setWindowIcon(mekanor::pictures::programIcon());

    TForm1 form1(services);
    TForm2 form2(&form1, services);
    TForm3 form3(&form1, services);
    form1.setSecondaryWindows(&form2, &form3);
    QObject::connect(&instance, &platform::SingleInstance::activationRequested, &form1, [&] {
        showRunningProgram(form1, {&form2, &form3});
    });
    form1.show();
    return application.exec();
}
