#pragma once
// The real implementation of each seam, one instance each for the whole program.

#include "ui/platform/seams.h"

namespace mekanor::platform {

MessageBoxes& realMessageBoxes();
SaveDialog& realSaveDialog();
CuePlayer& realCuePlayer();
ProcessExit& realProcessExit();
MusicPlayer& realMusicPlayer();
LinkOpener& realLinkOpener();

}  // namespace mekanor::platform
