// Whether a folder takes new files: a folder's read-only attribute says nothing on Windows and
// its access list is hard to read, so a file is made in it and removed again at once.
#include "calc/folder_access.h"

#include <windows.h>

#include <system_error>

namespace mekanor::calc {

bool mayWriteInFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return false;
    }
    wchar_t probe[MAX_PATH];
    if (GetTempFileNameW(folder.c_str(), L"mk", 0, probe) == 0) {
        return false;  // GetTempFileNameW made and closed the file when it succeeded
    }
    DeleteFileW(probe);
    return true;
}

}  // namespace mekanor::calc
