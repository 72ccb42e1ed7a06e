#pragma once
// The music source of the device, offered to the player through its wave-output seam.

#include <cstdint>

namespace mekanor::audio {

// Installs the device's music source as the player's wave output. A program that plays music
// calls it once at start (the calculator through preparePlayer, mekanor-xm play before XmPlay);
// calling it again (say after a test installed another) does no harm.
void installMusicOutput();

// From play position `position` on (bytes since the ring was handed over, modulo 2^32, at most
// 2^31 ahead of what has been played) the music plays silence instead of the ring. A new ring
// clears it, as does keepMusicGoing. For a caller that stops a song where it chooses, without
// the ring's rendered blocks beyond that point being heard.
void endMusicAt(std::uint32_t position);
void keepMusicGoing();

}  // namespace mekanor::audio
