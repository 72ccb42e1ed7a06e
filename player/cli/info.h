#pragma once
// mekanor-xm info: what a module holds, as the player loads it.

// mekanor-xm info IN.xm
// args are the words after "info". Exit status: 0 printed, 1 bad usage, 2 the module does not
// load (one line on standard error names the file and the reason).
int InfoCommand(int argc, char** argv);
