#pragma once
// What each system's device file offers the shared device code (audio_device_sdl.cpp on Linux,
// audio_device_winmm.cpp on Windows). Internal to audio/. Open, close and silence are called
// from the GUI thread, one at a time; lock and unlock from any thread but the device's.

#include <string>

namespace mekanor::audio::detail {

// Opens the default device at the player's format and starts it: from now on its thread calls
// mixPeriod for every period of kCallbackFrames frames, with the device locked. False (and
// nothing left open) when there is no device; `error` then says why, when the system says.
bool openBackend(std::string& error);

// Stops the device's thread and closes the device: once it returns mixPeriod runs no more.
void closeBackend();

// At the program's normal exit: makes sure mixPeriod runs no more, as cheaply as the system
// allows (the device need not be closed; the process is ending).
void silenceBackendForExit();

// Holds off mixPeriod (waiting for one that runs to end), and lets it run again.
void lockBackend();
void unlockBackend();

// Raises the calling thread (the player's output thread) to the highest priority the system
// grants; a refusal is ignored.
void raiseThreadPriority();

}  // namespace mekanor::audio::detail
