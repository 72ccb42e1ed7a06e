#pragma once
// mekanor-xm render and the song length line of mekanor-xm info.

#include <string>

// mekanor-xm render [--no-loop] [--seconds S] [--volume L] IN.xm OUT.wav
// args are the words after "render". Exit status: 0 written, 1 bad usage, 2 the module does
// not load or the output cannot be written.
int RenderCommand(int argc, char** argv);

// The song length of the loaded module (xmState.module) as info prints it: rows and seconds up
// to its end without looping, found by running the sequencer without mixing, or a note that it
// does not end within an hour. Leaves the song at its start.
std::string SongLengthText();
