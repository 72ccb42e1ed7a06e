#pragma once
// What the main window's handlers ask of the system about the user, in standard types: where the
// save dialog first opens, the folder of a chosen file, the user's decimal separator. Each system
// answers in its own file (user_folders_linux.cpp).

#include <string>
#include <string_view>

namespace mekanor::platform {

// Where the save dialog first opens: the program's folder when the user may write there; an
// installed program lives in a system folder, so then the documents folder, else home. In the
// system's own separators, with a trailing one.
std::u16string firstSaveFolder();

// The absolute folder of `file`, with a trailing separator.
std::u16string folderOf(std::u16string_view file);

// The user's decimal separator: one source for writing numbers and reading them back.
std::u16string decimalSeparator();

}  // namespace mekanor::platform
