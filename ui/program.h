#pragma once
// The program's start, shared by the entry point and the start-up benchmark so that the
// benchmark measures exactly what a user's start does.

#include "ui/platform/application.h"
#include "ui/platform/services.h"

#include <functional>

class QWidget;

namespace mekanor::program {

// What a caller watching the start is told (both may be empty): each step once it is done,
// and the three windows once the main one has been shown, before the event loop runs.
struct StartWatch {
    std::function<void(const char* step)> stepDone;
    std::function<void(QWidget& main, QWidget& about, QWidget& settings)> shown;
};

// Before the application object: the saved base's character set and decimal separator follow
// the user's locale, a file-size limit fails a save instead of ending the program, and the
// player finds the program's music and sound device.
void prepareProcess();

// From the application object on: a later start on this display hands over to the running
// program and returns 0 at once; otherwise the program icon, the main, About and Settings
// windows in that order (given `services`), the main one shown, and the event loop until the
// application ends, whose exit status is returned.
int runWindows(platform::Application& application, const platform::Services& services,
               const StartWatch& watch = {});

}  // namespace mekanor::program
