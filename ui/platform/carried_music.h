#pragma once
// The background music the program carries, started as the last step of the main window's
// start-up: the carried module from the assets, played by the music service the window has.

#include "ui/platform/services.h"

namespace mekanor::platform {

// Plays the carried XM module from memory, looping, then turns the volume down to level 1.
// Neither result is looked at: the window works whether or not the music starts.
void startCarriedMusic(MusicPlayer& music);

}  // namespace mekanor::platform
