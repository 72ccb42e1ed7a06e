/*
 * Runs a loaded song's ticks once, without mixing, and notes the frame at which each row starts,
 * so that later lookups need only that list. Building moves the module itself and rewinds it
 * before returning. Lookups by time first fold a frame past the measured length back into the
 * repeated part, then search the list, which stays sorted because frames only grow while it is
 * built.
 */
#include "cli/play_timeline.h"

#include <algorithm>

namespace xmcli {
namespace {

// Where the song goes on after the measured length: the row it returns to, or the restart
// position after its end.
std::uint64_t repeatFrame(const std::vector<RowAt>& rows, const XmSongLength& length,
                          const XmModule& module) {
    const std::uint32_t order = length.loops                                 ? length.loopOrder
                                : module.restartPosition < module.songLength ? module.restartPosition
                                                                             : 0;
    const std::uint32_t row = length.loops ? length.loopRow : 0;
    for (const RowAt& at : rows)
        if (at.order == order && at.row == row) return at.frame;
    return 0;
}

}  // namespace

SongTimeline SongTimeline::build(XmLoadedModule& loaded, const XmSongLength& length) {
    SongTimeline timeline;
    const XmModule& module = loaded.module();
    std::uint64_t frame = 0;
    while (frame < length.frames) {
        // The counter is read before the tick runs, since zero there marks a tick that begins a
        // row; the position is read afterwards.
        const bool rowTick = module.tickCounter == 0;
        loaded.runTick();
        if (rowTick) timeline.rows_.push_back(RowAt{frame, module.orderPosition, module.row});
        frame += module.samplesPerTick;
    }
    timeline.length_ = length.frames;
    timeline.repeatFrame_ = repeatFrame(timeline.rows_, length, module);
    loaded.rewind();
    return timeline;
}

// With length 1000 and repeat frame 400, frame 1700 becomes 400 + 700 % 600 = 500. The second test
// keeps the modulus above zero.
std::uint64_t SongTimeline::songFrame(std::uint64_t frame) const {
    if (frame >= length_ && length_ > repeatFrame_)
        frame = repeatFrame_ + (frame - length_) % (length_ - repeatFrame_);
    return frame;
}

RowAt SongTimeline::at(std::uint64_t frame) const {
    if (rows_.empty()) return RowAt{frame, 0, 0};
    frame = songFrame(frame);
    // Finds the first row that starts after the frame, so the row before it is the one playing.
    auto next = std::upper_bound(rows_.begin(), rows_.end(), frame,
                                 [](std::uint64_t f, const RowAt& at) { return f < at.frame; });
    return next == rows_.begin() ? rows_.front() : *(next - 1);
}

std::optional<std::uint64_t> SongTimeline::frameOfOrder(std::uint32_t order) const {
    for (const RowAt& row : rows_)
        if (row.order == order) return row.frame;
    return std::nullopt;
}

}  // namespace xmcli
