#pragma once
// Standard output and error as the tool finds them: whether they are a terminal (a console
// window on Windows), how wide it is, how a status line is cleared on it, and standard output
// made fit for binary data.

#include <cstddef>
#include <optional>
#include <string>

namespace xmcli {

bool standardOutputIsTerminal();
bool standardErrorIsTerminal();

// The width in columns of the terminal standard error writes to, when it says.
std::optional<std::size_t> terminalColumns();

// What follows a status line `used` columns wide, drawn with a carriage return over the one
// before it, in a line of `room` columns: it clears what a longer line left.
std::string statusLineTail(std::size_t used, std::size_t room);

// Standard output passes bytes through as they are (for a WAV stream on it). Nothing to do
// where it always does.
void useBinaryStandardOutput();

}  // namespace xmcli
