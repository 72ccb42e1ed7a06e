#pragma once
// The clock of play's status line: the song's own time, worked out before the song plays from
// the walk of its rows that measures it (the order position and row come from the player while
// it plays).

#include <cstdint>
#include <optional>

#include "player/loader/xm_loaded_module.h"
#include "player/sequencer/xm_sequencer.h"

namespace xmcli {

struct SongClock {
    XmSongLength length{};          // of the song played from where this play started
    std::uint64_t repeatFrame = 0;  // where it goes on after `length` (it repeats, or restarts)
    // Where this play started in the song as the file's first play started it, and that song's
    // length (unknown for a song that neither ends nor repeats).
    std::uint64_t offset = 0;
    std::optional<std::uint64_t> total{};

    // Where in the song `frame` frames of this play lie: past the measured length the song goes
    // on from where it repeats (or restarts).
    std::uint64_t songFrame(std::uint64_t frame) const;
};

// The clock of the module played from order position `order` (the module starts there), for a
// file whose first play started at `fileStart`; `first` is the clock of that play, nullopt
// when this is it. An order position that play never reaches has a clock of its own. The
// module is left at its start.
SongClock songClockFrom(XmLoadedModule& module, std::uint32_t fileStart, std::uint32_t order,
                        const std::optional<SongClock>& first);

}  // namespace xmcli
