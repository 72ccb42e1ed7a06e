#pragma once
// mekanor-xm play.

// mekanor-xm play [--no-loop] [--volume L] IN.xm
// args are the words after "play". Plays the module on the default audio device until its end
// (with --no-loop) or until Ctrl-C or SIGTERM, then stops cleanly. Exit status: 0 played,
// 1 bad usage, 2 the module does not load or no audio device can be opened (one line on stderr).
int PlayCommand(int argc, char** argv);
