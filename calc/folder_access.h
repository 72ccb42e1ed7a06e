#pragma once
// Whether the user may make files in a folder, asked of the system (one file per system).

#include <filesystem>

namespace mekanor::calc {

// True for an existing folder in which the user may create files.
bool mayWriteInFolder(const std::filesystem::path& folder);

}  // namespace mekanor::calc
