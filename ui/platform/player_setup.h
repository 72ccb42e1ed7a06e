#pragma once
// What the program does for the music player before its first window: the player finds named
// module sources among the program's embedded blobs, and plays on the audio layer's device.

namespace mekanor::platform {

// Call once, before the main window starts the music.
void preparePlayer();

}  // namespace mekanor::platform
