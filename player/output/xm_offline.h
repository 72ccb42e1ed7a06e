#pragma once
// Offline rendering: the render loop without a device or an output thread, for the command-line
// tool, tests, benchmarks and fuzzing. A session takes a loaded module over into the one
// process-wide player, so it is used while nothing plays, one session at a time.

#include <cstdint>

#include "player/loader/xm_loaded_module.h"
#include "player/output/xm_player.h"

struct XmOfflineSettings {
    bool noLoop = false;                     // the song ends after its last row, not restarting
    std::uint32_t volume = XmFullGainLevel;  // an XmSetVolume level
};

// One offline render, from taking the module over to giving everything back. The player is left
// as XmPlay leaves it before its pre-fill, without a device: not paused, no stop request, render
// index 0, the no-loop flag and volume of the settings. On every way out of its scope the session
// releases the module (unless the song's end released it already) and puts back the volume that
// XmSetVolume had set before it.
class XmOfflineSession {
  public:
    // `loaded` must hold a loaded module; it is left empty.
    XmOfflineSession(XmLoadedModule&& loaded, const XmOfflineSettings& settings = {});
    ~XmOfflineSession();
    XmOfflineSession(const XmOfflineSession&) = delete;
    XmOfflineSession& operator=(const XmOfflineSession&) = delete;

    // The module as the render leaves it (where the song is); not loaded after a no-loop song
    // ended.
    const XmModule& module() const;

    // Renders the next block (1024 frames of left, right 16-bit samples) and returns it, or null
    // when a no-loop song ended in it: that block is not converted, and the module is released.
    const std::int16_t* renderBlock();

    // Renders up to `blocks` blocks and returns how many were finished (fewer when the song ended).
    std::uint64_t render(std::uint64_t blocks);

  private:
    std::int32_t savedDivisor_;  // the volume divisor XmSetVolume had set before the session
};
