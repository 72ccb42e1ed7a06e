#include "player/output/xm_wave_out.h"

#include <atomic>

#include "player/output/xm_output_thread.h"

namespace {
// The installed table. Written by the program before it plays, read by XmPlay and the output
// thread; atomic so that a late installation is still well defined.
std::atomic<const XmWaveOut*> installedWaveOut{nullptr};
}  // namespace

void XmSetWaveOut(const XmWaveOut* waveOut) {
    installedWaveOut.store(waveOut, std::memory_order_release);
}

const XmWaveOut* XmGetWaveOut() {
    return installedWaveOut.load(std::memory_order_acquire);
}

void XmWaveOutTookBlock() {
    XmWakeOutputThread();
}
