// mekanor-xm play: each module through the player's output thread on the program's audio
// device, as the program plays its music. Played once (the song's length as info gives it),
// each song is heard to its last frame: the player plays on in its loop, and the device falls
// silent at the song's end before the player is stopped.

#include "cli/play.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "audio/audio_device.h"
#include "audio/music_output.h"
#include "cli/loaded_module.h"
#include "cli/messages.h"
#include "cli/play_timeline.h"
#include "cli/song_length.h"
#include "cli/status_line.h"
#include "cli/stop_signals.h"
#include "cli/terminal_keys.h"
#include "cli/text_out.h"
#include "player/loader/xm_alloc.h"
#include "player/output/xm_player.h"
#include "player/output/xm_wave_out.h"
#include "player/records/xm_state.h"

namespace xmcli {
namespace {

constexpr int kWatchMilliseconds = 20;
// After the device has taken the song's last byte: what its own buffers still hold.
constexpr auto kDeviceTail = std::chrono::milliseconds(150);
constexpr std::uint32_t kLevelStep = 4;
constexpr std::uint64_t kBytesPerFrame = 4;
// The end marker may lie at most this far ahead of the play position (it is taken modulo 2^32).
constexpr std::uint64_t kEndMarkerReach = std::uint64_t{1} << 30;

enum class FileEnd { Played, Next, Quit, Stopped, Failed, NoDevice };

// The play position as a 64-bit byte count, from the device's 32-bit one.
class PlayClock {
  public:
    std::uint64_t bytes() {
        const std::uint32_t now = XmGetWaveOut() != nullptr ? XmGetWaveOut()->position() : 0;
        total_ += static_cast<std::uint32_t>(now - last_);
        last_ = now;
        return total_;
    }

  private:
    std::uint32_t last_ = 0;
    std::uint64_t total_ = 0;
};

struct Song {
    std::string path;
    std::size_t number;  // 1-based, of `count`
    std::size_t count;
    XmSongLength length;
    bool once;  // ends by itself after its length
};

// Where the song is: name, order, row, time, volume. The texts are made only for a line that
// is shown (the watch loop calls this 50 times a second).
void showPlace(StatusLine& status, const Song& song, const RowAt& at, std::uint64_t frame,
               std::uint32_t level, bool paused) {
    if (!status.shown()) return;
    const bool known = song.length.ends || song.length.loops;
    status.draw("%s (%zu/%zu)  order %u/%u  row %u  %s / %s  vol %u%s", displayText(song.path).c_str(),
                song.number, song.count, at.order, static_cast<unsigned>(xmState.module.songLength), at.row,
                clockText(frame).c_str(), known ? clockText(song.length.frames).c_str() : "?",
                std::min(level, XmFullGainLevel), paused ? "  [paused]" : "");
}

struct Controls {
    std::uint32_t level;
    bool paused = false;
};

// Applies one key; an end when the key ends the song.
std::optional<FileEnd> applyKey(int key, Controls& controls) {
    switch (key) {
        case ' ':
            controls.paused = !controls.paused;
            controls.paused ? XmPause() : XmResume();
            break;
        case '+':
        case '=':
            controls.level =
                std::min(std::min(controls.level, XmFullGainLevel) + kLevelStep, XmFullGainLevel);
            XmSetVolume(controls.level);
            break;
        case '-':
        case '_':
            controls.level = std::min(controls.level, XmFullGainLevel);
            controls.level = controls.level > kLevelStep ? controls.level - kLevelStep : 0;
            XmSetVolume(controls.level);
            break;
        case 'n':
        case 'N':
            return FileEnd::Next;
        case 'q':
        case 'Q':
            return FileEnd::Quit;
        default:
            break;
    }
    return std::nullopt;
}

// Watches the playing song: keys, the status line, its end.
FileEnd watchSong(const Song& song, const SongTimeline& timeline, Controls& controls, TerminalKeys& keys,
                  StatusLine& status) {
    PlayClock clock;
    std::uint64_t pausedBytes = 0;
    std::uint64_t lastBytes = 0;
    const std::uint64_t endBytes = song.length.frames * kBytesPerFrame;
    for (;;) {
        if (const std::optional<FileEnd> end = applyKey(keys.next(kWatchMilliseconds), controls)) return *end;
        if (stopSignal() != 0) return FileEnd::Stopped;
        const std::uint64_t bytes = clock.bytes();
        // Blocks rendered while paused are silence in the stream: the song's time stands still.
        if (controls.paused) pausedBytes += bytes - lastBytes;
        lastBytes = bytes;
        const std::uint64_t songBytes = bytes - pausedBytes;
        if (song.once && !controls.paused && endBytes - std::min(endBytes, songBytes) < kEndMarkerReach)
            mekanor::audio::endMusicAt(static_cast<std::uint32_t>(endBytes + pausedBytes));
        const std::uint64_t frame = songBytes / kBytesPerFrame;
        showPlace(status, song, timeline.at(frame), frame, controls.level, controls.paused);
        if (song.once && songBytes >= endBytes) {
            std::this_thread::sleep_for(kDeviceTail);
            return FileEnd::Played;
        }
    }
}

// Opens the audio device once. The sound libraries may print pages of their own while they
// look for a device; those are held back, and one line with SDL's reason is shown instead.
bool openDevice() {
    if (mekanor::audio::deviceOpen()) return true;
    std::fflush(stderr);
    const int savedError = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedError >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    const bool opened = mekanor::audio::ensureDevice();
    if (savedError >= 0) {
        ::dup2(savedError, STDERR_FILENO);
        ::close(savedError);
    }
    if (nowhere >= 0) ::close(nowhere);
    if (!opened) {
        const std::string reason = SDL_GetError();
        printError("", "no audio device can be opened" + (reason.empty() ? "" : " (" + reason + ")"));
    }
    return opened;
}

FileEnd playFile(Song song, const Options& options, Controls& controls, TerminalKeys& keys,
                 StatusLine& status) {
    const std::optional<ModuleFile> file = loadModuleFile(song.path);
    if (!file) return FileEnd::Failed;
    song.length = measureSongOnce();
    song.once = !options.loop && (song.length.ends || song.length.loops);
    const SongTimeline timeline = SongTimeline::build(song.length);
    XmArenaDestroy();

    if (!openDevice()) return FileEnd::NoDevice;
    mekanor::audio::keepMusicGoing();
    XmSetVolume(controls.level);
    if (XmPlay(file->bytes.data(), static_cast<std::uint32_t>(file->bytes.size()), XmPlayMemory) == 0) {
        printError(song.path, "the audio device does not take the stream");
        return FileEnd::Failed;
    }
    controls.paused = false;
    const FileEnd end = watchSong(song, timeline, controls, keys, status);
    status.end();
    XmStop();
    mekanor::audio::keepMusicGoing();
    return end;
}

}  // namespace

int playCommand(const Options& options) {
    catchStopSignals();
    mekanor::audio::installMusicOutput();
    TerminalKeys keys;
    StatusLine status(options.quiet);
    Controls controls{options.volume.value_or(XmFullGainLevel)};
    bool anyFailed = false;
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        const FileEnd end = playFile(Song{options.files[i], i + 1, options.files.size(), {}, false}, options,
                                     controls, keys, status);
        anyFailed = anyFailed || end == FileEnd::Failed || end == FileEnd::NoDevice;
        if (end == FileEnd::Quit || end == FileEnd::Stopped || end == FileEnd::NoDevice) break;
    }
    mekanor::audio::shutdownDevice();
    if (stopSignal() != 0) return exitForSignal(stopSignal());
    return anyFailed ? kExitFailed : kExitOk;
}

}  // namespace xmcli
