// The program entry: the command line, the application object, then the main window, the About
// window and the Settings window in that order, then the event loop until the application ends.

#include "ui/platform/command_line.h"
#include "ui/platform/real_services.h"
#include "ui/program.h"

int main(int argc, char** argv) {
    namespace platform = mekanor::platform;
    // --help and --version need no display and start nothing.
    if (const auto answer = platform::answerInformationOptions(platform::argumentList(argc, argv),
                                                               QStringLiteral(MEKANOR_VERSION))) {
        platform::print(*answer);
        return answer->exitStatus;
    }
    mekanor::program::prepareProcess();
    const platform::Services services = platform::realServices();
    platform::Application application(argc, argv, services.boxes);
    if (const auto refusal = platform::refuseOtherArguments(QApplication::arguments())) {
        platform::print(*refusal);
        return refusal->exitStatus;
    }
    return mekanor::program::runWindows(application, services);
}
