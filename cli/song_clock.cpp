/*
 * Places a play that begins at a chosen order position on the time scale of the file's first play.
 * The module's start is moved first to the file's start, for the search, and then to the chosen
 * position, from which the length and repeat frame are measured. If the first play reaches that
 * position, the frame found becomes the offset and the first total is kept; otherwise the clock
 * counts from zero with its own total.
 */
#include "cli/song_clock.h"

#include "cli/song_length.h"

namespace xmcli {
namespace {

// Where the song goes on after its measured length: the row it returns to, or the restart
// position once it has ended.
std::uint64_t repeatFrameOf(XmLoadedModule& module, const XmSongLength& length) {
    const XmModule& song = module.module();
    const std::uint32_t order = length.loops                             ? length.loopOrder
                                : song.restartPosition < song.songLength ? song.restartPosition
                                                                         : 0;
    const std::uint32_t row = length.loops ? length.loopRow : 0;
    return module.frameOfRow(order, row, length.frames).value_or(0);
}

std::optional<std::uint64_t> totalOf(const XmSongLength& length) {
    if (!length.ends && !length.loops) return std::nullopt;
    return length.frames;
}

}  // namespace

// With length 500 and repeat frame 0, frame 1200 becomes 700 % 500 = 200.
std::uint64_t SongClock::songFrame(std::uint64_t frame) const {
    if (frame >= length.frames && length.frames > repeatFrame)
        frame = repeatFrame + (frame - length.frames) % (length.frames - repeatFrame);
    return frame;
}

SongClock songClockFrom(XmLoadedModule& module, std::uint32_t fileStart, std::uint32_t order,
                        const std::optional<SongClock>& first) {
    std::optional<std::uint64_t> reached;
    if (first) {
        module.startAtOrder(fileStart);
        reached = module.frameOfRow(order, XmAnyRow, first->length.frames);
    }
    module.startAtOrder(order);
    SongClock clock;
    clock.length = measureSongOnce(module);
    clock.repeatFrame = repeatFrameOf(module, clock.length);
    clock.offset = reached.value_or(0);
    clock.total = reached ? first->total : totalOf(clock.length);
    return clock;
}

}  // namespace xmcli
