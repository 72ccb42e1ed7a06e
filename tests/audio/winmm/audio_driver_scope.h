#pragma once
// Runs a test on the default wave-output device, closed before and after so that each test opens
// it afresh. A process cannot choose its device: the tests that want one ("dummy") run where the
// system offers one (under Wine, a null ALSA device, which plays faster than real time), the
// tests that want none ("no-such-driver") in a process without one. The scope reports a test
// run in the wrong kind of process as a failure.

// windows.h first: mmsystem.h uses its types.
#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <string_view>

#include "audio/audio_device.h"

namespace mekanor::testing {

class AudioDriverScope {
  public:
    explicit AudioDriverScope(std::string_view driver) {
        audio::shutdownDevice();
        const bool wantsDevice = driver != "no-such-driver";
        const bool hasDevice = waveOutGetNumDevs() > 0;
        if (wantsDevice != hasDevice) {
            ADD_FAILURE() << "this test wants a process " << (wantsDevice ? "with" : "without")
                          << " a wave-output device";
        }
    }
    ~AudioDriverScope() { audio::shutdownDevice(); }
    AudioDriverScope(const AudioDriverScope&) = delete;
    AudioDriverScope& operator=(const AudioDriverScope&) = delete;

    // The device may play faster than real time: how long a sound takes says nothing.
    static constexpr bool kRealTimeOrSlower = false;
};

}  // namespace mekanor::testing
