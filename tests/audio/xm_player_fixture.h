#pragma once
// What the player tests through the audio device share: modules built in code by the XM writer,
// their offline render, and fixtures that install the device as the player's wave output.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/audio_device.h"
#include "audio/music_output.h"
#include "audio_driver_scope.h"
#include "player/loader/xm_alloc.h"
#include "player/loader/xm_blobs.h"
#include "player/loader/xm_load.h"
#include "player/loader/xm_loaded_module.h"
#include "player/output/render_block.h"
#include "player/output/xm_offline.h"
#include "player/output/xm_output_thread.h"
#include "player/output/xm_player.h"
#include "player/output/xm_wave_out.h"
#include "player/records/xm_state.h"
#include "tests/player/xm_writer.h"

namespace xmplayertest {

using mekanor::testing::AudioDriverScope;
using Samples = std::vector<std::int16_t>;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline constexpr std::size_t kBlockSamples = XmBlockBytes / 2;

// A looped saw wave, 64 values: a sound that never stops by itself.
inline xmtest::Instrument sawInstrument() {
    std::vector<int> saw(64);
    for (int i = 0; i < 64; ++i) saw[i] = i * 4 - 128;
    xmtest::Sample sample;
    sample.data = xmtest::eightBitData(saw);
    sample.loopStart = 0;
    sample.loopLength = 64;
    sample.loopKind = 1;
    xmtest::Instrument instrument;
    instrument.samples = {sample};
    return instrument;
}

// `rows` rows of `channels` channels; every row starts new notes on every channel, so no
// rendered block is silent and the song is easy to tell apart along its length.
inline xmtest::Module songModule(std::uint16_t rows, std::uint16_t tempo, std::uint16_t channels = 4) {
    xmtest::Module module;
    module.channels = channels;
    module.tempo = tempo;
    module.instruments = {sawInstrument()};
    xmtest::Pattern pattern;
    pattern.rows = rows;
    for (std::uint16_t r = 0; r < rows; ++r) {
        for (std::uint16_t c = 0; c < channels; ++c) {
            const auto note = static_cast<std::uint8_t>(40 + (r * 5 + c * 7) % 30);
            pattern.cells.push_back(xmtest::Cell{note, 1, 0, 0, 0});
        }
    }
    module.patterns = {pattern};
    return module;
}

inline std::vector<std::uint8_t> moduleBytes(std::uint16_t rows, std::uint16_t tempo,
                                             std::uint16_t channels = 4) {
    return xmtest::writeXm(songModule(rows, tempo, channels));
}

inline const std::vector<std::uint8_t>& longSong() {
    static const std::vector<std::uint8_t> bytes = moduleBytes(64, 6);
    return bytes;
}

// The offline render of `bytes` at full gain: `blocks` ring blocks, as XmRenderBlock writes them.
inline Samples renderOffline(const std::vector<std::uint8_t>& bytes, std::size_t blocks) {
    XmStop();
    XmOfflineSession session(XmLoadedModule(bytes, XmProgramRules, XmLoadedModule::Texts::Skip));
    Samples out;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::int16_t* block = session.renderBlock();
        out.insert(out.end(), block, block + kBlockSamples);
    }
    return out;
}

// The ring block (counted from the song's start) whose rendering meets the end of a no-loop song.
inline std::uint32_t songEndBlock(const std::vector<std::uint8_t>& bytes) {
    XmStop();
    XmOfflineSession session(XmLoadedModule(bytes, XmProgramRules, XmLoadedModule::Texts::Skip),
                             {.noLoop = true});
    return static_cast<std::uint32_t>(session.render(10000));
}

inline std::uint32_t playMemory(const std::vector<std::uint8_t>& bytes, std::uint32_t flags = 0) {
    return XmPlay(bytes.data(), static_cast<std::uint32_t>(bytes.size()), XmPlayMemory | flags);
}

inline std::uint32_t devicePosition() {
    return XmGetWaveOut()->position();
}

inline void waitForPosition(std::uint32_t bytes) {
    const auto deadline = Clock::now() + 10s;
    while (devicePosition() < bytes && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
}

// Where the music starts in the disk output: the first place that holds the first rendered
// block (the device may have played silence before the ring was handed over).
inline std::size_t musicStart(const Samples& disk, const Samples& offline) {
    const auto at = std::search(disk.begin(), disk.end(), offline.begin(), offline.begin() + kBlockSamples);
    return static_cast<std::size_t>(at - disk.begin());
}

class XmPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        mekanor::audio::installMusicOutput();
        XmSetVolume(64);
    }
    void TearDown() override {
        XmStop();
        XmResume();
    }
};

class XmPlayerOnDummy : public XmPlayer {
  protected:
    AudioDriverScope scope_{"dummy"};
};

}  // namespace xmplayertest
