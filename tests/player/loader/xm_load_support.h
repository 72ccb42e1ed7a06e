#pragma once
// Loading modules built by the test writer into the player's state (where the loader's records
// are looked at as the player would use them), and a fixture that releases them after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "player/loader/xm_load.h"
#include "player/loader/xm_loaded_module.h"
#include "player/output/xm_adopt.h"
#include "tests/player/xm_invariants.h"
#include "tests/player/xm_writer.h"

// How the last load went: why it failed (Ok after a success), and how many bytes it asked for
// beyond the end of its source.
struct LastLoad {
    XmLoadError error = XmLoadError::Ok;
    std::int64_t missingBytes = 0;
};
inline LastLoad& lastLoad() {
    static LastLoad last;
    return last;
}
inline XmLoadError lastLoadError() {
    return lastLoad().error;
}

// Loads from the source and hands the module to the player's state, as a failed load leaves it
// too (not loaded, the header fields read so far). True on success.
inline bool loadSource(const XmReaderOps& kind, const void* source, std::uint32_t parameter,
                       const XmLoadRules& rules = XmProgramRules,
                       std::size_t arenaLimit = XmArenaDefaultLimit) {
    XmLoadedModule loaded(kind, source, parameter, rules, XmLoadedModule::Texts::Skip, arenaLimit);
    lastLoad() = {loaded.error(), loaded.missingBytes()};
    XmAdoptModule(std::move(loaded));
    return lastLoadError() == XmLoadError::Ok;
}

inline bool loadBytes(std::span<const std::uint8_t> bytes, std::size_t arenaLimit = XmArenaDefaultLimit,
                      const XmLoadRules& rules = XmProgramRules) {
    return loadSource(XmMemoryReader, bytes.data(), static_cast<std::uint32_t>(bytes.size()), rules,
                      arenaLimit);
}

inline bool loadModule(const xmtest::Module& module, const XmLoadRules& rules = XmProgramRules) {
    return loadBytes(xmtest::writeXm(module), XmArenaDefaultLimit, rules);
}

class LoaderTest : public ::testing::Test {
  protected:
    void TearDown() override { XmReleaseModule(); }
    static const XmModule& module() { return xmState.module; }
    // Loads and checks the module invariants; fails the test when either goes wrong.
    static void loadChecked(const xmtest::Module& m) {
        ASSERT_TRUE(loadModule(m)) << XmLoadErrorText(lastLoadError());
        ASSERT_EQ(xmtest::moduleViolation(xmState.module), "");
    }
};
