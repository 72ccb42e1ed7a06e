#include "cli/loaded_module.h"

#include "cli/messages.h"
#include "cli/module_format.h"
#include "player/loader/xm_load.h"
#include "player/records/xm_state.h"

namespace xmcli {
namespace {

void warnIfCutShort(const std::string& path, ModuleFile& file) {
    file.missingBytes = static_cast<std::uint64_t>(XmReaderMissingBytes());
    if (file.missingBytes != 0)
        printError(path, "the file ends early (" + std::to_string(file.missingBytes) + " bytes missing)");
}

}  // namespace

std::string loadFailureReason(std::span<const unsigned char> bytes) {
    std::string reason = XmLoadErrorText(xmState.loadError);
    if (xmState.loadError == XmLoadError::NotXmModule) {
        const std::string_view format = otherFormatName(bytes);
        if (!format.empty()) reason.append(" (").append(format).append(")");
        return reason;
    }
    // Reads past the end are no error to the loader, but they usually explain a refusal.
    const bool endedEarly = xmState.reader.shortReads != 0;
    return reason + (endedEarly ? " (after reading past the end of the file)" : "");
}

std::optional<ModuleFile> loadModuleFile(const std::string& path, std::string* reason) {
    std::string error;
    std::optional<ModuleFile> file = readModuleFile(path, error);
    if (file && file->bytes.empty()) {
        error = "the file is empty";
        file.reset();
    }
    if (file && !XmLoadSource(XmMemoryReader, file->bytes.data(),
                              static_cast<std::uint32_t>(file->bytes.size()), XmToolRules)) {
        error = loadFailureReason(file->bytes);
        file.reset();
    }
    if (file) warnIfCutShort(path, *file);
    if (!file) {
        printError(path, error);
        if (reason != nullptr) *reason = error;
    }
    return file;
}

}  // namespace xmcli
