#pragma once
// Where the file cue, the user's own "mywav.wav", is played from, as every window asks for it.
// Each system works it out in its own file (file_cue_linux.cpp).

#include <filesystem>

namespace mekanor::platform {

// The full path of "mywav.wav" for this program and user.
std::filesystem::path fileCuePath();

}  // namespace mekanor::platform
