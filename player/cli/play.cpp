// mekanor-xm play: a module file on the default audio device through the player's output
// thread, as the program plays its music.

#include "player/cli/play.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "audio/audio_device.h"
#include "audio/music_output.h"
#include "player/loader/xm_alloc.h"
#include "player/loader/xm_load.h"
#include "player/output/xm_player.h"
#include "player/records/xm_state.h"

namespace {

constexpr int ExitUsage = 1;
constexpr int ExitFailed = 2;
constexpr auto kWatchInterval = std::chrono::milliseconds(20);

// Set by SIGINT and SIGTERM; a lock-free atomic is safe to store from a signal handler.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int /*signal*/) {
    interrupted.store(true, std::memory_order_relaxed);
}

struct PlayOptions {
    bool noLoop = false;
    std::optional<std::uint32_t> volume;
    std::string path;
};

std::optional<std::uint32_t> parseLevel(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Options, then exactly one file name; nullopt (after a one-line message) on anything else.
void printUsage() {
    std::fputs("usage: mekanor-xm play [--no-loop] [--volume L] IN.xm\n", stderr);
}

std::optional<PlayOptions> parseArguments(std::span<char* const> args) {
    PlayOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--no-loop") {
            options.noLoop = true;
        } else if (arg == "--volume" && i + 1 < args.size()) {
            options.volume = parseLevel(args[++i]);
            if (!options.volume) {
                std::fprintf(stderr, "mekanor-xm play: --volume wants a whole number from 0 up, not \"%s\"\n",
                             args[i]);
                return std::nullopt;
            }
        } else if (options.path.empty() && !arg.starts_with("--")) {
            options.path = arg;
        } else {
            printUsage();
            return std::nullopt;
        }
    }
    if (options.path.empty()) {
        printUsage();
        return std::nullopt;
    }
    return options;
}

// Loads the module once on its own, so that a module that will not load is told apart from a
// device that will not open (XmPlay answers 0 for both).
bool moduleLoads(const std::string& path) {
    const bool loaded = XmLoadSource(XmFileReader, path.c_str(), 0);
    XmArenaDestroy();
    if (!loaded)
        std::fprintf(stderr, "mekanor-xm play: %s: %s\n", path.c_str(), XmLoadErrorText(xmState.loadError));
    return loaded;
}

// A no-loop song that reaches its end releases the player and leaves the stop request set.
bool songEnded() {
    return xmState.stopRequest.load(std::memory_order_relaxed) != 0;
}

}  // namespace

int PlayCommand(int argc, char** argv) {
    const std::optional<PlayOptions> options =
        parseArguments(std::span<char* const>(argv, static_cast<std::size_t>(argc)));
    if (!options) return ExitUsage;
    if (!moduleLoads(options->path)) return ExitFailed;
    mekanor::audio::installMusicOutput();
    if (!mekanor::audio::ensureDevice()) {
        std::fputs("mekanor-xm play: no audio device can be opened\n", stderr);
        return ExitFailed;
    }
    if (options->volume) XmSetVolume(*options->volume);
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    const std::uint32_t flags = XM_PLAY_FILE | (options->noLoop ? std::uint32_t{XM_PLAY_NO_LOOP} : 0u);
    if (XmPlay(options->path.c_str(), 0, flags) == 0) {
        std::fprintf(stderr, "mekanor-xm play: %s: %s\n", options->path.c_str(),
                     options->noLoop ? "the song ends before the first 16 blocks (0.34 s) are rendered"
                                     : "the audio device does not take the stream");
        mekanor::audio::shutdownDevice();
        return ExitFailed;
    }
    while (!interrupted.load(std::memory_order_relaxed) && !songEnded())
        std::this_thread::sleep_for(kWatchInterval);
    XmStop();
    mekanor::audio::shutdownDevice();
    return 0;
}
