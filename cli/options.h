#pragma once
// The command line of mekanor-xm: one table of commands and one of options, from which come
// the parsing (getopt_long), the general help and each command's help.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/records/xm_state.h"

namespace xmcli {

enum class Command { Info, Render, Play };

struct Options {
    Command command = Command::Info;
    // info
    bool samples = false;
    bool json = false;
    // render and play
    std::optional<double> seconds;
    bool noLoop = false;
    bool loop = false;
    bool quiet = false;
    bool noPartial = false;
    std::optional<std::uint32_t> volume;
    std::uint32_t startOrder = 0;  // --start: the order position the song starts at
    std::vector<std::string> files;
};

// The whole render of --seconds S: whole blocks of 1024 frames, at least S seconds.
std::uint64_t blocksForSeconds(double seconds);

// Blocks a WAV file can hold: its sizes are 32-bit and count 36 header bytes besides the data.
inline constexpr std::uint64_t kMaxWavBlocks = (std::uint64_t{0xFFFFFFFF} - 36) / XmBlockBytes;

// The longest render in tenths of a second and of an hour, rounded down, as texts quote it.
inline constexpr std::uint64_t kMaxWavTenthsOfSecond = kMaxWavBlocks * XmBlockFrames * 10 / XmOutputRate;
inline constexpr std::uint64_t kMaxWavTenthsOfHour = kMaxWavTenthsOfSecond / 3600;

// Parses the words after the program's name. Either fills `options` and returns nullopt (go
// on and run the command), or has done all there is to do (help, version, a usage error on
// standard error) and returns the exit status.
std::optional<int> parseCommandLine(int argc, char** argv, Options& options);

}  // namespace xmcli
