// mekanor-xm render: plays a module offline through the render loop, block after block from the
// first block after loading, and writes what the ring receives as a 48000 Hz stereo 16-bit WAV.

#include "player/cli/render.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "player/loader/xm_load.h"
#include "player/output/render_block.h"
#include "player/output/xm_player.h"
#include "player/records/xm_state.h"
#include "player/sequencer/xm_sequencer.h"

namespace {

// Turns a module into a WAV file without an audio device, and also words the song length for the
// info command. Rendering parses the options, loads the module into xmState, sets the player's
// fields there, then has each block rendered into the ring and copies it to the file. The data
// size is known only at the end, so a header with size zero goes out first and is overwritten
// afterwards. The length text needs a loaded module too, but writes no file.
constexpr int ExitUsage = 1;
constexpr int ExitFailed = 2;
constexpr std::uint64_t HourFrames = std::uint64_t{3600} * XmOutputRate;

// An empty optional means the option was not given. The file names point into argv and are not
// copied.
struct RenderOptions {
    bool noLoop = false;
    std::optional<double> seconds;
    std::optional<std::uint32_t> volume;
    const char* input = nullptr;
    const char* output = nullptr;
};

void PrintUsage() {
    std::fputs(
        "usage: mekanor-xm render [--no-loop] [--seconds S] [--volume L] IN.xm OUT.wav\n"
        "  without --no-loop, --seconds is required\n",
        stderr);
}

// The whole word must be a number: an empty word or "10s" fails, as do negative, infinite and NaN
// values. Zero passes.
bool ParseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value) && value >= 0;
}

// An option with a missing or malformed number matches no branch and ends as a usage error, since
// words starting with "--" are not taken as file names. A repeated option keeps its last value.
std::optional<RenderOptions> ParseOptions(int argc, char** argv) {
    RenderOptions options;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        double number = 0;
        if (word == "--no-loop") {
            options.noLoop = true;
        } else if ((word == "--seconds" || word == "--volume") && i + 1 < argc &&
                   ParseNumber(argv[i + 1], number)) {
            if (word == "--seconds") {
                options.seconds = number;
            } else {
                // Limited before the cast, because converting a double beyond the 32-bit range is
                // undefined. Fractions are dropped, so 7.9 becomes 7.
                options.volume = static_cast<std::uint32_t>(std::min(number, 4294967295.0));
            }
            ++i;
        } else if (!word.starts_with("--") && options.input == nullptr) {
            options.input = argv[i];
        } else if (!word.starts_with("--") && options.output == nullptr) {
            options.output = argv[i];
        } else {
            return std::nullopt;
        }
    }
    // The output name is filled only after the input name, so testing it covers both.
    if (options.output == nullptr || (!options.noLoop && !options.seconds)) {
        return std::nullopt;
    }
    return options;
}

// Stores the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void Put16(unsigned char* at, std::uint32_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, std::uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

// RIFF WAVE header for PCM, 2 channels, 48000 frames per second, 16 bits.
bool WriteWaveHeader(std::FILE* file, std::uint32_t dataBytes) {
    unsigned char h[44] = {};
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so a 44-byte header counts as 36.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, 2);
    Put32(h + 24, XmOutputRate);
    // One frame is 4 bytes, two channels of two bytes each, which gives 192000 bytes per second.
    Put32(h + 28, XmOutputRate * 4);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
    return std::fwrite(h, 1, sizeof h, file) == sizeof h;
}

// Ring samples are host order; the file is little-endian.
bool WriteBlock(std::FILE* file, const std::int16_t* samples) {
    unsigned char bytes[XmBlockBytes];
    for (int i = 0; i < XmBlockFrames * 2; ++i) Put16(bytes + 2 * i, static_cast<std::uint16_t>(samples[i]));
    return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}

// The player state as XmPlay leaves it before its pre-fill, without a device.
void PrepareOfflinePlayer(const RenderOptions& options) {
    xmState.noLoopFlag = options.noLoop ? 1 : 0;
    xmState.pauseFlag.store(0);
    // RenderBlocks takes a nonzero stop request as the end of the song, so one left set would end
    // the render at its first block.
    xmState.stopRequest.store(0);
    xmState.renderIndex = 0;
    if (options.volume) {
        XmSetVolume(*options.volume);
    } else {
        // Divisor 16 is unity gain, as the conversion multiplies by 16 before dividing.
        xmState.volumeDivisor.store(16);
    }
}

// Renders and writes blocks; a block in which a no-loop song ends is not written.
bool RenderBlocks(std::FILE* file, std::optional<std::uint64_t> limit, std::uint64_t& written) {
    while (!limit || written < *limit) {
        // Read before rendering, because the finished block is fetched from the ring slot that was
        // current when the call began.
        const std::int32_t index = xmState.renderIndex;
        XmRenderBlock();
        if (xmState.stopRequest.load() != 0) {
            // Reaching the end of the song is a success; only a failed write returns false.
            return true;
        }
        if (!WriteBlock(file, xmState.ring.data() + static_cast<std::ptrdiff_t>(index) * XmBlockFrames * 2)) {
            return false;
        }
        ++written;
    }
    return true;
}

}  // namespace

int RenderCommand(int argc, char** argv) {
    const std::optional<RenderOptions> options = ParseOptions(argc, argv);
    if (!options) {
        PrintUsage();
        return ExitUsage;
    }
    if (!XmLoadSource(XmFileReader, options->input, 0)) {
        std::fprintf(stderr, "%s: %s\n", options->input, XmLoadErrorText(xmState.loadError));
        return ExitFailed;
    }
    PrepareOfflinePlayer(*options);
    std::optional<std::uint64_t> limit;
    if (options->seconds) {
        // Rounded up to whole blocks, so the file is never shorter than asked; 0 seconds gives a
        // header with no samples.
        limit = static_cast<std::uint64_t>(std::ceil(*options->seconds * XmOutputRate / XmBlockFrames));
    }
    // A WAV data chunk holds at most 4 GiB; the loop-less song ends long before.
    const std::uint64_t maxBlocks = (std::uint64_t{0xFFFFFFFF} - 36) / XmBlockBytes;
    // The 36 header bytes are taken off because the RIFF size must also fit in 32 bits. With this
    // cap in place, the narrowing of the byte count below loses nothing.
    limit = std::min(limit.value_or(maxBlocks), maxBlocks);
    // Opened only after the module has loaded, because "wb" empties an existing file.
    std::FILE* file = std::fopen(options->output, "wb");
    bool ok = file != nullptr && WriteWaveHeader(file, 0);
    std::uint64_t written = 0;
    ok = ok && RenderBlocks(file, limit, written);
    const auto dataBytes = static_cast<std::uint32_t>(written * XmBlockBytes);
    ok = ok && std::fseek(file, 0, SEEK_SET) == 0 && WriteWaveHeader(file, dataBytes);
    // Closes the file even after an earlier failure, and counts a failed close as an error because
    // buffered data may be written only then.
    if (file != nullptr && std::fclose(file) != 0) {
        ok = false;
    }
    XmStop();
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write\n", options->output);
        return ExitFailed;
    }
    return 0;
}

std::string SongLengthText() {
    const XmSongLength length = XmMeasureSong(HourFrames);
    // Neither flag set means the measurement reached the one-hour cap first.
    if (!length.ends && !length.loops) {
        return "does not end within an hour";
    }
    char text[160];
    const int used =
        std::snprintf(text, sizeof text, "%llu rows, %.3f s", static_cast<unsigned long long>(length.rows),
                      static_cast<double>(length.frames) / XmOutputRate);
    // The second print starts on the first one's terminator, joining the two into one string.
    if (length.loops && used > 0) {
        std::snprintf(text + used, sizeof text - static_cast<std::size_t>(used),
                      ", then repeats from order position %u, row %u", length.loopOrder, length.loopRow);
    }
    return text;
}
