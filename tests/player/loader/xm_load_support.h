#pragma once
// Loading modules built by the test writer, and a fixture that releases the arena after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/loader/xm_load.h"
#include "tests/player/xm_invariants.h"
#include "tests/player/xm_writer.h"

inline bool loadBytes(const std::vector<std::uint8_t>& bytes, std::size_t arenaLimit = XmArenaDefaultLimit,
                      const XmLoadRules& rules = XmProgramRules) {
    return XmLoadSource(XmMemoryReader, bytes.data(), static_cast<std::uint32_t>(bytes.size()), rules,
                        arenaLimit);
}

inline bool loadModule(const xmtest::Module& module, const XmLoadRules& rules = XmProgramRules) {
    return loadBytes(xmtest::writeXm(module), XmArenaDefaultLimit, rules);
}

class LoaderTest : public ::testing::Test {
  protected:
    void TearDown() override { XmArenaDestroy(); }
    static const XmModule& module() { return xmState.module; }
    // Loads and checks the module invariants; fails the test when either goes wrong.
    static void loadChecked(const xmtest::Module& m) {
        ASSERT_TRUE(loadModule(m)) << XmLoadErrorText(xmState.loadError);
        ASSERT_EQ(xmtest::moduleViolation(xmState.module), "");
    }
};
