#pragma once
// The player's interface: one player and one module per process, called from the GUI thread.

#include <cstdint>

#include "player/records/xm_records.h"
#include "player/records/xm_song_place.h"

class XmLoadedModule;

// XmPlay flags. Bits 0 and 1 choose the source; with both clear the source is a named blob.
enum XmPlayFlag : std::uint32_t {
    XmPlayMemory = 1,   // source = module bytes, parameter = their size
    XmPlayFile = 2,     // source = zero-terminated file name (when bit 0 is clear)
    XmPlayNoLoop = 8,   // stop at the end of the song instead of restarting
    XmPlayPaused = 16,  // set the pause flag before the first block is rendered
    // The music ends once the listener has heard its last frame, at the end of a no-loop song
    // or after the play length (XmSetPlayLength), whichever comes first: the block it ends in
    // is played up to that frame and silence follows; once the device plays that silence the
    // player stops itself (XmPlaying turns 0) and the heard position stays at the end. A song
    // shorter than the ring plays too.
    XmPlayHeardWhole = 32,
};

// Stops whatever plays, loads the module and starts it. Non-zero when the music plays (or is
// paused, with XmPlayPaused), 0 on failure. A null source only stops and returns 0.
std::uint32_t XmPlay(const void* source, std::uint32_t parameter, std::uint32_t flags);

// XmPlay for a module loaded already (by any rules): stops whatever plays, takes the module over
// (`loaded` is left empty) and starts it as XmPlay starts its own, at the start order, by the
// flags (the source bits are not looked at). Non-zero when the music plays (or is paused), 0 on
// failure; a module that is not loaded only stops and returns 0. The module must not have
// played yet (a measured one has not).
std::uint32_t XmPlayLoaded(XmLoadedModule&& loaded, std::uint32_t flags);

// The order position the following XmPlay calls start their song at (row 0, the song's
// starting tempo and BPM); 0, the beginning, unless set. A position at or past the song length
// starts at the beginning.
void XmSetStartOrder(std::uint32_t order);

// The frames of song (blocks rendered while paused add none) after which the following XmPlay
// calls with XmPlayHeardWhole end the music; 0, no limit, unless set.
void XmSetPlayLength(std::uint64_t frames);

// Non-zero from a successful XmPlay until XmStop, a failed XmPlay, or the end of a no-loop song
// (with XmPlayHeardWhole: once its end, or the play length's, has been heard). Takes no lock and
// never waits: safe from any thread.
std::uint32_t XmPlaying();

// Stops playback and releases the device, the output thread and the module. Does nothing when
// nothing plays.
void XmStop();

// Sets and clears the pause flag; both take effect from the next rendered block.
void XmPause();
void XmResume();

// The XmSetVolume level of gain 1 (every level from it up gives it): levels count on the
// player's volume scale.
inline constexpr std::uint32_t XmFullGainLevel = XmMaxVolume;

// 0 = silence, 1..64 = gain 16 / (80 - level), 65 and above = gain 1. Kept across plays.
void XmSetVolume(std::uint32_t level);

// Where the listener is: the order position and row at the first frame of the ring block the
// device is playing, and the frames of the song played before it since XmPlay started the song
// (blocks rendered while paused are silence and add none). Follows the device a block at a time,
// as the output thread sees it; after XmStop (or the end of a no-loop song) it keeps the last
// place heard. Takes no lock and never waits: safe from any thread while music plays.
using XmHeardPosition = XmSongPlace;
XmHeardPosition XmGetHeardPosition();
