#pragma once
// The cue voice of the device: one sound at a time, mixed over the music. For the GUI thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mekanor::audio {

// A sound in the device format: interleaved stereo, signed 16-bit, at the device's frame rate.
using DeviceSound = std::vector<std::int16_t>;

// Starts `sound` on the cue voice, cutting off whatever cue still plays. False (and silence)
// when there is no device or the sound is empty.
bool startCue(DeviceSound sound);

// True while a cue sound is still being played.
bool cuePlaying();

// Stops the cue voice.
void stopCue();

// Waits until the cue voice has played its sound to the end (the device has asked for the
// period after the one that took the last samples), or `limit` has passed.
void waitForCueEnd(std::chrono::milliseconds limit);

// Frames of the current (or last) cue sound, and how many of them the device has taken.
struct CueProgress {
    std::size_t frames = 0;
    std::size_t framesPlayed = 0;
};
CueProgress cueProgress();

// Decodes a complete RIFF/WAVE file of PCM samples and converts it to the device format. Empty
// when the bytes are not such a wave file or hold no samples.
DeviceSound decodeWave(std::span<const unsigned char> bytes);

// The same for a wave file on disk (`path` as the system spells file names: bytes on Linux,
// UTF-8 on Windows); empty when the file is missing or not a wave file.
DeviceSound loadWaveFile(const char* path);

}  // namespace mekanor::audio
