#pragma once
// The output thread: keeps the ring rendered ahead of the device's play position.

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "player/records/xm_state.h"

// The longest the output thread sleeps without being woken: one period of the device (the
// playing time of what it takes from the ring at a time, one block or more) and one block more,
// as the device's takes come a little early or late. The device wakes the thread whenever it
// has taken a block, and XmStop, XmPause, XmResume and XmSetVolume wake it at once, so this is
// only the safety net: should a wake-up go astray, or a wave output not report the blocks it
// takes, the thread still looks at the device about once a period, which keeps the ring filled
// well ahead of what is heard and a stop request seen. Never more than half the ring, so that a
// late look still finds rendered blocks ahead.
constexpr std::chrono::microseconds XmOutputWakeTimeout(std::uint32_t periodBytes) {
    const std::uint32_t periodBlocks = periodBytes < XmBlockBytes ? 1 : periodBytes / XmBlockBytes;
    const std::uint32_t blocks = std::min<std::uint32_t>(periodBlocks + 1, XmRingBlocks / 2);
    return std::chrono::microseconds{std::chrono::microseconds::rep{blocks} * XmBlockFrames * 1'000'000 /
                                     XmOutputRate};
}

// The thread's body. Asks the device for its play position, publishes the song's place noted
// for the block being played (xmState.heardPlace), renders every block up to that block
// (which it never writes), then sleeps until it is woken or the timeout has
// passed, and asks again. Ends at the first look at the stop request after it is set: after a
// sleep, or after rendering a block. Allocates nothing and takes no lock: its only calls out
// are the wait and the position query.
void XmOutputThread();

// Wakes the output thread at once (or makes its next wait return at once). Never blocks and
// takes no lock: safe from any thread, a device's callback included.
void XmWakeOutputThread();
