// libFuzzer entry over the module loader through the file source: each input is written to a
// file and loaded from there. Reads past the end of a file leave its position where it is (in
// memory they move it on), and seeks may go past the end, so this source walks paths the
// memory target never takes. Every input either fails with a reason or gives a module that
// keeps the records' invariants.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "player/loader/xm_loaded_module.h"
#include "tests/player/xm_invariants.h"

namespace {

constexpr std::size_t kFuzzArenaLimit = std::size_t{16} << 20;

// One scratch file per fuzzing process, removed at exit.
const std::string& ScratchPath() {
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string name = std::string(dir != nullptr ? dir : "/tmp") + "/xm_file_load_fuzz." +
                           std::to_string(::getpid()) + ".xm";
        std::atexit([] { std::remove(ScratchPath().c_str()); });
        return name;
    }();
    return path;
}

bool WriteScratch(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!WriteScratch(data, size)) return 0;
    // The size's lowest bit chooses the program's load rules or the command-line tool's.
    const XmLoadRules& rules = (size & 1) != 0 ? XmToolRules : XmProgramRules;
    const XmLoadedModule loaded(XmFileReader, ScratchPath().c_str(), 0, rules, XmLoadedModule::Texts::Skip,
                                kFuzzArenaLimit);
    if (loaded.loaded()) {
        if (!xmtest::moduleViolation(loaded.module(), false).empty()) __builtin_trap();
    } else if (loaded.error() == XmLoadError::Ok) {
        __builtin_trap();  // a failure must say why
    }
    return 0;
}
