// play on Linux: mekanor-xm replaces itself by mekanor-xm-play, found beside it or in the
// library-executables folder by the program's own folder (/proc/self/exe).

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "cli/messages.h"
#include "cli/play_helper.h"

#ifndef MEKANOR_XM_PLAY_FROM_BIN
#define MEKANOR_XM_PLAY_FROM_BIN "../libexec/mekanor"
#endif

namespace xmcli {
namespace {

constexpr const char* kHelperName = "mekanor-xm-play";

// The folder of the running executable (Linux: /proc/self/exe), or "" when unknown.
std::string executableFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    const std::string exe(path, static_cast<std::size_t>(length));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash);
}

}  // namespace

int runPlay(const Options&, char** argv) {
    const std::string folder = executableFolder();
    if (folder.empty()) {
        printError("play", "cannot find the folder of this program");
        return kExitFailed;
    }
    // Beside the tool in a build tree; in the library-executables folder once installed.
    const std::string candidates[] = {folder + "/" + kHelperName,
                                      folder + "/" + MEKANOR_XM_PLAY_FROM_BIN + "/" + kHelperName};
    int error = ENOENT;
    for (const std::string& helper : candidates) {
        ::execv(helper.c_str(), argv);
        if (errno != ENOENT) error = errno;
    }
    printError("play", std::string("cannot start ") + kHelperName + ": " + systemReason(error));
    return kExitFailed;
}

}  // namespace xmcli
