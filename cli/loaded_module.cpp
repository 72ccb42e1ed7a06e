#include "cli/loaded_module.h"

#include "cli/messages.h"
#include "player/loader/xm_load.h"
#include "player/records/xm_state.h"

namespace xmcli {

std::string loadFailureReason() {
    // Reads past the end are no error to the loader, but they usually explain a refusal.
    const bool endedEarly = xmState.reader.shortReads != 0;
    return std::string(XmLoadErrorText(xmState.loadError)) +
           (endedEarly ? " (after reading past the end of the file)" : "");
}

std::optional<ModuleFile> loadModuleFile(const std::string& path, std::string* reason) {
    std::string error;
    std::optional<ModuleFile> file = readModuleFile(path, error);
    if (file && file->bytes.empty()) {
        error = "the file is empty";
        file.reset();
    }
    if (file &&
        !XmLoadSource(XmMemoryReader, file->bytes.data(), static_cast<std::uint32_t>(file->bytes.size()))) {
        error = loadFailureReason();
        file.reset();
    }
    if (!file) {
        printError(path, error);
        if (reason != nullptr) *reason = error;
    }
    return file;
}

}  // namespace xmcli
