#pragma once
// The music source of the device, offered to the player through its wave-output seam.

namespace mekanor::audio {

// Installs the device's music source as the player's wave output. Programs call it once before
// the first XmPlay; calling it again does no harm.
void installMusicOutput();

}  // namespace mekanor::audio
