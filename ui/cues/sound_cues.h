#pragma once
// The program's sound cues, played on the cue voice of the audio device beside the music
// (which no cue touches). For the GUI thread. With no audio device every cue returns at once,
// silently.

#include <string>
#include <string_view>

namespace mekanor::cues {

// Plays the compiled-in sound `name` (letter case ignored: "baks" finds "BAKS") and returns when
// it has played to its end. Cuts off any cue still playing. A name that is not found, or a sound
// that cannot be decoded, plays the default beep in its place, also to its end.
void playResourceCue(std::string_view name);

// Starts the wave file at `path` and returns at once. Dropped when a cue is still playing; the
// default beep plays instead of a file that is missing or not a wave file.
void playFileCue(const std::string& path);

// Stops every cue still playing; plays nothing.
void purgeCues();

}  // namespace mekanor::cues
