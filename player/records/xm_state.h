#pragma once
// The player's one process-wide state record: the module and every item of player state.
// One player and one module at a time. The GUI thread calls the player operations; the output
// thread renders blocks. Only the pause flag, the volume divisor and the stop request are
// shared between the two while music plays, and the heard place goes from the output thread
// to whoever asks for it: they are atomics used with relaxed order (single words, no ordering
// needed). Everything else belongs to one thread at a time: the GUI thread until the output
// thread starts, the output thread until XmStop has joined it.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "player/records/xm_records.h"
#include "player/records/xm_song_place.h"

// Output ring: 16 blocks of 1024 frames of interleaved left, right 16-bit samples.
inline constexpr int XmRingBlocks = 16;
inline constexpr int XmBlockFrames = 1024;
inline constexpr int XmFrameBytes = 2 * 2;  // left, right 16-bit samples
inline constexpr int XmBlockBytes = XmBlockFrames * XmFrameBytes;
inline constexpr int XmRingBytes = XmRingBlocks * XmBlockBytes;

// The volume divisor of gain 1: an output sample is the limited mixed value * 16 / divisor.
inline constexpr std::int32_t XmUnityGainDivisor = 16;

// The arena standing in for the private heap (player/loader/xm_alloc.h has its operations).
struct XmArenaBlock;
struct XmArena {
    XmArenaBlock* newest;  // every block handed out, newest first
    std::size_t bytes;     // bytes handed out to callers since the arena was created
    std::size_t limit;     // at most this many bytes may be handed out; 0 = no limit
    bool created;          // false while stopped
};

struct XmState {
    XmModule module;

    // Output stream.
    alignas(16) std::array<std::int16_t, XmRingBytes / 2> ring;  // left, right per frame
    std::int32_t renderIndex;         // ring block the next XmRenderBlock writes, 0..15
    std::uint32_t playPositionBytes;  // last play position the device reported
    bool deviceOpen;
    std::thread outputThread;                 // not joinable while stopped
    std::atomic<std::uint32_t> stopRequest;   // non-zero asks the output thread to end
    std::atomic<std::uint8_t> pauseFlag;      // non-zero: blocks are silent, the song waits
    std::uint8_t noLoopFlag;                  // non-zero: stop at the end of the song
    std::atomic<std::int32_t> volumeDivisor;  // output = value * 16 / divisor; 0 until set
    alignas(16) std::array<float, std::size_t{2} * XmBlockFrames> accumulation;  // left, right; 16-bit scale

    // Where the listener is. Each rendered block notes the song's place at its first frame;
    // after each look at the device the output thread publishes the note of the block being
    // played. `heardPlace` is the one item other threads read while music plays.
    std::array<std::uint64_t, XmRingBlocks> blockPlaces;  // packed XmSongPlace per ring block
    std::uint64_t songFrames;               // frames of song rendered since XmPlay; paused add none
    std::atomic<std::uint64_t> heardPlace;  // packed XmSongPlace of the block being played

    // A play heard whole (XmPlayHeardWhole): the music ends at song frame `endFrame` (the play
    // length, or where a no-loop song was found to end), the blocks after it are silence noting
    // `endPlace`, and the output thread ends the play once the device plays one of them.
    std::uint8_t heardWholeFlag;
    std::uint64_t endFrame;              // XmNoEnd while no end is known
    std::uint64_t endPlace;              // packed XmSongPlace at the end; XmNoEnd until known
    std::atomic<std::uint32_t> playing;  // non-zero from a successful start until the end or XmStop

    // The playing module's blocks (taken over from a loaded module, see XmLoadedModule).
    XmArena arena;
};
// endFrame and endPlace of a play whose end is not known (yet).
inline constexpr std::uint64_t XmNoEnd = ~std::uint64_t{0};
static_assert(sizeof(std::array<std::int16_t, XmRingBytes / 2>) == 65536);
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(std::atomic<std::int32_t>::is_always_lock_free);
static_assert(std::atomic<std::uint8_t>::is_always_lock_free);

// The one player state of the process (player/records/xm_state.cpp).
extern XmState xmState;
