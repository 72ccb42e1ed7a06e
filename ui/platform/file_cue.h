#pragma once
// Where the file cue, the user's own "mywav.wav", is looked for.

#include "ui/platform/file_cue_path.h"

#include <QString>

namespace mekanor::platform {

// The folder of the file cue: the program's folder when the user may write there (a program
// built or unpacked in the user's own folders), else the user's data folder
// ($XDG_DATA_HOME/mekanor, by default ~/.local/share/mekanor), as an installed program's folder
// belongs to the system. With a trailing separator. Nothing is created or checked beyond that.
QString fileCueFolder(const QString& programFolder, const QString& userDataFolder);

}  // namespace mekanor::platform
