#pragma once
// Offline rendering: the render loop without a device or an output thread, for the command-line
// tool, tests, benchmarks and fuzzing. It works on the one process-wide player, so it is used
// while nothing plays: load a module with XmLoadSource, prepare, render blocks, release.

#include <cstdint>

#include "player/output/xm_player.h"

struct XmOfflineSettings {
    bool noLoop = false;                     // the song ends after its last row, not restarting
    std::uint32_t volume = XmFullGainLevel;  // an XmSetVolume level
};

// After a successful XmLoadSource: the player as XmPlay leaves it before its pre-fill, without a
// device: not paused, no stop request, render index 0, the no-loop flag and volume given. The
// volume set by XmSetVolume is put back by XmOfflineRelease; a second prepare before the release
// only changes the settings and keeps that volume to put back.
void XmOfflinePrepare(const XmOfflineSettings& settings = {});

// Renders the next block (1024 frames of left, right 16-bit samples) and returns it, or null when
// a no-loop song ended in it: that block is not converted, and the module is released already.
const std::int16_t* XmOfflineRenderBlock();

// Renders up to `blocks` blocks and returns how many were finished (fewer when the song ended).
std::uint64_t XmOfflineRender(std::uint64_t blocks);

// Releases the module (nothing happens when the song's end released it) and puts back the
// volume that was set before XmOfflinePrepare.
void XmOfflineRelease();

// Prepare and release as one object: the release happens when it goes out of scope, on every
// path out of the render, so the module and the volume are always given back.
class XmOfflineSession {
  public:
    explicit XmOfflineSession(const XmOfflineSettings& settings = {});
    ~XmOfflineSession();
    XmOfflineSession(const XmOfflineSession&) = delete;
    XmOfflineSession& operator=(const XmOfflineSession&) = delete;
};
