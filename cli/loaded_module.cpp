/*
 * Reads a file whole, has the player's loader take it, and returns bytes and module together or
 * nothing. Failures of reading, emptiness and loading meet in one place that prints the reason;
 * remarks on a module that did load come after it and leave the result as it is.
 */
#include "cli/loaded_module.h"

#include "cli/messages.h"
#include "cli/module_format.h"
#include "cli/vorbis_decoder.h"

namespace xmcli {

std::string loadFailureReason(std::span<const unsigned char> bytes, const XmLoadedModule& load) {
    std::string reason = XmLoadErrorText(load.error());
    if (load.error() == XmLoadError::NotXmModule) {
        const std::string_view format = otherFormatName(bytes);
        if (!format.empty()) reason.append(" (").append(format).append(")");
        // Returns before the remark on short reads: the wrong format already explains the refusal.
        return reason;
    }
    // Reads past the end are no error to the loader, but they usually explain a refusal.
    const bool endedEarly = load.shortReads() != 0;
    return reason + (endedEarly ? " (after reading past the end of the file)" : "");
}

std::optional<LoadedFile> loadModuleFile(const std::string& path, std::string* reason) {
    std::string error;
    std::optional<ModuleFile> file = readModuleFile(path, error);
    // Dropping the file here skips the load and gives an empty file its own reason.
    if (file && file->bytes.empty()) {
        error = "the file is empty";
        file.reset();
    }
    std::optional<LoadedFile> loaded;
    if (file) {
        XmLoadedModule module(file->bytes, toolLoadRules());
        // Moving the vector keeps its buffer, so addresses into the bytes stay valid; the other
        // branch still needs them in place.
        if (module.loaded())
            loaded.emplace(LoadedFile{std::move(*file), std::move(module)});
        else
            error = loadFailureReason(file->bytes, module);
    }
    if (!loaded) {
        printError(path, error);
        if (reason != nullptr) *reason = error;
        return loaded;
    }
    if (const std::int64_t missing = loaded->module.missingBytes(); missing != 0)
        printError(path, "the file ends early (" + std::to_string(missing) + " bytes missing)");
    for (const XmLoadWarning& warning : loaded->module.warnings())
        printError(path, XmLoadWarningText(warning));
    return loaded;
}

}  // namespace xmcli
