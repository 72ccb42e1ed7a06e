// The program entry: the application object, then the main window, the About window and the
// Settings window in that order, then the event loop until the application ends.

#include "calc/save_file.h"
#include "ui/Unit1/Unit1.h"
#include "ui/Unit2/Unit2.h"
#include "ui/Unit3/Unit3.h"
#include "ui/platform/application.h"
#include "ui/platform/player_setup.h"

#include <csignal>

int main(int argc, char** argv) {
    // The saved base's character set and the decimal separator follow the user's locale.
    mekanor::calc::adoptUserLocale();
#ifdef SIGXFSZ
    // Under a file-size limit a save then fails with "File too large" and says so, instead of
    // the signal ending the program and taking the unsaved base with it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    mekanor::platform::preparePlayer();
    mekanor::platform::Application application(argc, argv);

    TForm1 form1;
    TForm2 form2(&form1);
    TForm3 form3(&form1);
    form1.setSecondaryWindows(&form2, &form3);
    form1.show();
    return application.exec();
}
