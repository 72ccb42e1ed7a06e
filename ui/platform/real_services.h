#pragma once
// The real implementation of each service, one instance each for the whole program: Qt's
// message boxes and file dialog, the program's cue voice, std::_Exit, the XM module player and
// the desktop's web-address handler.

#include "ui/platform/services.h"

namespace mekanor::platform {

MessageBoxes& realMessageBoxes();
SaveDialog& realSaveDialog();
CuePlayer& realCuePlayer();
ProcessExit& realProcessExit();
MusicPlayer& realMusicPlayer();
LinkOpener& realLinkOpener();

// All of the above, for the program's windows.
Services realServices();

}  // namespace mekanor::platform
