#pragma once
// Songs for the play tests: short enough to end by themselves, or longer than any test waits.

#include "tests/cli/tool_runner.h"
#include "tests/player/engine/engine_support.h"

namespace clitest {

// SDL's driver that plays nothing, in real time. On Windows the tests get the device that
// tests/audio/wine-sound gives them (ALSA's null device, or none for *NoDevice*).
inline const std::vector<std::string> kDummyAudio{"SDL_AUDIODRIVER=dummy"};

class PlayTest : public ToolTest {
  protected:
    void SetUp() override {
        ToolTest::SetUp();
        // 0.18 s once (8640 frames): it ends by itself.
        shortSong_ = Write(
            "short.xm",
            xmtest::writeXm(enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}, xmtest::Cell{}})));
        // 64 rows of 12 ticks: about 15 s, longer than any test waits for it.
        longSong_ =
            Write("long.xm",
                  xmtest::writeXm(enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}}, 12, 1, 64)));
        // The same pattern at three order positions: 45 s.
        xmtest::Module three = enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}}, 12, 1, 64);
        three.orders = {0, 0, 0};
        threeOrders_ = Write("three.xm", xmtest::writeXm(three));
    }
    std::string shortSong_, longSong_, threeOrders_;
};

}  // namespace clitest
