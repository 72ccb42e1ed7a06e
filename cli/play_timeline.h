#pragma once
// Where a song is at a given time, for play's status line: the rows in the order they play,
// found before playing by running the song's ticks without mixing. (The output thread owns
// the song position while music plays, so it is not read from there.)

#include <cstdint>
#include <optional>
#include <vector>

#include "player/loader/xm_loaded_module.h"
#include "player/sequencer/xm_sequencer.h"

namespace xmcli {

struct RowAt {
    std::uint64_t frame;  // where the row starts
    std::uint32_t order;
    std::uint32_t row;
};

class SongTimeline {
  public:
    // Runs the loaded module from where it starts for the length measured, then puts it back
    // at its start.
    static SongTimeline build(XmLoadedModule& loaded, const XmSongLength& length);

    // Where in the song `frame` of the music played lies: past the measured length the song
    // goes on from where it repeats (or restarts).
    std::uint64_t songFrame(std::uint64_t frame) const;

    // The row playing at `frame` (taken as songFrame takes it).
    RowAt at(std::uint64_t frame) const;

    // Where the song first reaches order position `order`, or nullopt when it never does.
    std::optional<std::uint64_t> frameOfOrder(std::uint32_t order) const;

  private:
    std::vector<RowAt> rows_;
    std::uint64_t length_ = 0;
    std::uint64_t repeatFrame_ = 0;
};

}  // namespace xmcli
