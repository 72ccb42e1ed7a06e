/*
 * Measures the loaded song through its module and formats lengths and frame counts as text.
 */
#include "cli/song_length.h"

#include <cstdio>

namespace xmcli {

XmSongLength measureSongOnce(XmLoadedModule& module, std::uint64_t maxFrames) {
    return module.measureSong(maxFrames);
}

std::string songLengthText(const XmSongLength& length) {
    if (!length.ends && !length.loops) return "does not end within an hour";
    char text[160];
    const int used =
        std::snprintf(text, sizeof text, "%llu rows, %.3f s", static_cast<unsigned long long>(length.rows),
                      static_cast<double>(length.frames) / XmOutputRate);
    // The second part starts on the first part's terminating null, so a failed first call, which
    // returns a negative count, must skip it.
    if (length.loops && used > 0)
        std::snprintf(text + used, sizeof text - static_cast<std::size_t>(used),
                      ", then repeats from order position %u, row %u", length.loopOrder, length.loopRow);
    return text;
}

// Cuts to whole tenths instead of rounding: at 48000 frames per second, 3600000 frames give 750
// tenths, shown as 1:15.0.
std::string clockText(std::uint64_t frames) {
    const std::uint64_t tenths = frames * 10 / XmOutputRate;
    char text[48];
    std::snprintf(text, sizeof text, "%llu:%02llu.%llu", static_cast<unsigned long long>(tenths / 600),
                  static_cast<unsigned long long>(tenths / 10 % 60),
                  static_cast<unsigned long long>(tenths % 10));
    return text;
}

}  // namespace xmcli
