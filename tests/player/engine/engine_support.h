#pragma once
// Helpers for the engine tests: modules built by the test writer, loaded from memory, stepped
// tick by tick or rendered block by block.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/kernels/xm_kernels.h"
#include "player/loader/xm_load.h"
#include "player/mixer/xm_mix.h"
#include "player/output/xm_offline.h"
#include "player/records/xm_state.h"
#include "player/sequencer/xm_sequencer.h"
#include "tests/player/xm_writer.h"

namespace enginetest {

using xmtest::Cell;

// The SIMD widths this processor runs, narrowest first.
inline std::vector<XmSimdWidth> simdWidths() {
    std::vector<XmSimdWidth> widths;
    for (const XmSimdWidth width : {XmSimdWidth::Scalar, XmSimdWidth::Sse2, XmSimdWidth::Avx2}) {
        if (width <= XmWidestSimdWidth()) widths.push_back(width);
    }
    return widths;
}

inline const char* nameOf(XmSimdWidth width) {
    return width == XmSimdWidth::Scalar ? "scalar" : width == XmSimdWidth::Sse2 ? "SSE2" : "AVX2";
}

// The mixer and the conversion use the kernels of the given width until the end of the scope.
class UsingWidth {
  public:
    explicit UsingWidth(XmSimdWidth width) : before_(XmKernelsInUse().width) { XmUseSimdWidth(width); }
    ~UsingWidth() { XmUseSimdWidth(before_); }
    UsingWidth(const UsingWidth&) = delete;
    UsingWidth& operator=(const UsingWidth&) = delete;

  private:
    XmSimdWidth before_;
};

// Notes used throughout: C-4 plays at period 4608 with the linear table (1712 with Amiga's).
inline constexpr std::uint8_t C4 = 49;
inline constexpr std::uint8_t KeyOff = 97;
inline constexpr int C4LinearPeriod = 4608;

// A rising 8-bit ramp of `length` values.
inline std::vector<int> rampValues(int length) {
    std::vector<int> values(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) values[static_cast<std::size_t>(i)] = (i * 7) % 200 - 100;
    return values;
}

// One instrument with one 8-bit sample, forward-looped over its whole length; every note maps
// to it. Sample volume 48 (so tests can slide both ways), panning centre.
inline xmtest::Instrument toneInstrument(int length = 64) {
    xmtest::Sample sample;
    sample.data = xmtest::eightBitData(rampValues(length));
    sample.loopStart = 0;
    sample.loopLength = static_cast<std::uint32_t>(length);
    sample.loopKind = 1;
    sample.volume = 48;
    sample.panning = 128;
    xmtest::Instrument instrument;
    instrument.samples.push_back(sample);
    return instrument;
}

// A module of `channels` channels playing one pattern whose rows hold `column` in channel 0.
// The pattern has `rows` rows, or one more than the column when 0.
inline xmtest::Module oneColumnModule(const std::vector<Cell>& column, std::uint16_t tempo = 3,
                                      std::uint16_t channels = 1, std::uint16_t rows = 0) {
    xmtest::Module m;
    m.channels = channels;
    m.tempo = tempo;
    std::vector<Cell> cells(column.size() * channels);
    for (std::size_t r = 0; r < column.size(); ++r) cells[r * channels] = column[r];
    const auto rowCount = rows != 0 ? rows : static_cast<std::uint16_t>(column.size() + 1);
    m.patterns = {xmtest::pattern(rowCount, cells)};
    m.instruments = {toneInstrument()};
    return m;
}

// The offline session of the last load: the module the tests step and render, in the player's
// state. Reset, it gives the module and the volume back.
inline std::optional<XmOfflineSession>& session() {
    static std::optional<XmOfflineSession> current;
    return current;
}

// Loads the module from memory and hands it to a new offline session (no device, not paused,
// gain 1), ending the one before.
inline ::testing::AssertionResult load(const xmtest::Module& module, bool noLoop = false) {
    session().reset();
    XmLoadedModule loaded(xmtest::writeXm(module), XmProgramRules, XmLoadedModule::Texts::Skip);
    if (!loaded.loaded())
        return ::testing::AssertionFailure() << "load failed: " << XmLoadErrorText(loaded.error());
    session().emplace(std::move(loaded), XmOfflineSettings{.noLoop = noLoop});
    return ::testing::AssertionSuccess();
}

inline XmModule& module() {
    return xmState.module;
}
inline XmChannel& channel(std::uint32_t c = 0) {
    return xmState.module.channels[c];
}

// Index of the channel's current voice within its pair (0 or 1).
inline int currentVoiceInPair(std::uint32_t c = 0) {
    return static_cast<int>(channel(c).currentVoice - xmState.module.voices) - 2 * static_cast<int>(c);
}

// Where a tick was: order position, row and the tick counter it ran with.
struct TickPlace {
    std::uint32_t order;
    std::uint32_t row;
    std::uint32_t tick;
};

// Runs one tick (as the render block does when the tick's samples are used up).
inline bool runTick(bool stopAtEnd = false, TickPlace* place = nullptr) {
    const std::uint32_t tick = module().tickCounter;
    const bool running = XmRunTick(xmState.module, stopAtEnd);
    if (place != nullptr) *place = {module().orderPosition, module().row, tick};
    return running;
}

}  // namespace enginetest
