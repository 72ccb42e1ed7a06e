// The user's write permission on a folder, by the real user and group ids (access(2)).
#include "calc/folder_access.h"

#include <unistd.h>

#include <system_error>

namespace mekanor::calc {

bool mayWriteInFolder(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace mekanor::calc
