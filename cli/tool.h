#pragma once
// mekanor-xm: the module player's command-line tool. The first word chooses the command.

namespace xmcli {

// Runs the tool on its words (argv[0] the program, the rest in the console's encoding) and
// returns its exit status.
int runTool(int argc, char** argv);

}  // namespace xmcli
