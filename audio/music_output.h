#pragma once
// The music source of the device, offered to the player through its wave-output seam.

namespace mekanor::audio {

// Installs the device's music source as the player's wave output. A program that plays music
// calls it once at start (the calculator through preparePlayer, mekanor-xm play before XmPlay);
// calling it again (say after a test installed another) does no harm.
void installMusicOutput();

}  // namespace mekanor::audio
