#pragma once
// A place in the song as the listener hears it: order position, row and how far the song has
// played. Packed into one 64-bit word, it goes from the output thread to any other thread with
// a single lock-free store and load: a reader never waits, never retries and never sees half of
// one place and half of another (as it could with a record of several words).

#include <atomic>
#include <cstdint>

struct XmSongPlace {
    std::uint32_t order;  // order position, 0..255 (a song has at most 256)
    std::uint32_t row;    // row of the pattern, 0..65535
    std::uint64_t frame;  // frames of the song played before this place, modulo 2^40 (265 days)
};

inline constexpr int XmPlaceRowShift = 8;
inline constexpr int XmPlaceFrameShift = 24;
inline constexpr std::uint64_t XmPlaceFrameMask = (std::uint64_t{1} << (64 - XmPlaceFrameShift)) - 1;

// Bits 0..7 the order position, 8..23 the row, 24..63 the frame.
constexpr std::uint64_t XmPackPlace(const XmSongPlace& place) {
    return (place.order & 0xFFu) | std::uint64_t{place.row & 0xFFFFu} << XmPlaceRowShift |
           (place.frame & XmPlaceFrameMask) << XmPlaceFrameShift;
}

constexpr XmSongPlace XmUnpackPlace(std::uint64_t word) {
    return {static_cast<std::uint32_t>(word & 0xFFu),
            static_cast<std::uint32_t>(word >> XmPlaceRowShift & 0xFFFFu), word >> XmPlaceFrameShift};
}

static_assert(XmUnpackPlace(XmPackPlace({255, 65535, XmPlaceFrameMask})).frame == XmPlaceFrameMask);
static_assert(XmUnpackPlace(XmPackPlace({7, 300, 123456789})).row == 300);
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
