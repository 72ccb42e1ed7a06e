// mekanor-xm play: each module through the player's output thread on the program's audio
// device, as the program plays its music. Played once (the song's length as info gives it) or
// for --seconds, each song is heard to its last frame: the player ends the music there, plays
// silence after it and stops itself once the listener has heard the end. Where the listener is
// (order position, row, frames played) is what the player publishes; the tool only shows it.
//
// While the music plays the main thread sleeps until something happens: a key, a stop (its
// handler wakes the wait for keys), the song's end, or the moment the status line's text
// changes (its clock shows tenths of a second). Without a status line it wakes only to see
// whether the song has ended.

#include "cli/play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "audio/audio_device.h"
#include "audio/music_output.h"
#include "cli/loaded_module.h"
#include "cli/messages.h"
#include "cli/play_device.h"
#include "cli/song_clock.h"
#include "cli/song_length.h"
#include "cli/start_order.h"
#include "cli/status_line.h"
#include "cli/stop_signals.h"
#include "cli/terminal_keys.h"
#include "cli/text_out.h"
#include "cli/vorbis_decoder.h"
#include "player/loader/xm_loaded_module.h"
#include "player/output/xm_player.h"

namespace xmcli {
namespace {

// The status line's clock shows tenths of a second: redrawn as often, not more.
constexpr int kStatusIntervalMs = 100;
// How often a play in the background looks whether a shell's fg has brought it forward.
constexpr int kForegroundLookMs = 250;
// Waits are at least this long (the heard position moves a device period at a time, so near
// the song's end a wait may come before it has moved) and at most an hour.
constexpr int kShortestWaitMs = 10;
constexpr int kLongestWaitMs = 3600 * 1000;
constexpr std::uint32_t kLevelStep = 4;
static_assert(XmOutputRate % 1000 == 0);
constexpr std::uint64_t kFramesPerMs = XmOutputRate / 1000;

enum class FileEnd { Played, Next, Previous, Quit, Stopped, Failed, NoDevice };

// How the watch of a song ends: the file is done (for the reason given), or the song is to
// start again at another order position.
struct Outcome {
    FileEnd end = FileEnd::Played;
    std::optional<std::uint32_t> seek;
};

struct Song {
    std::string name;    // the file's name as the terminal shows it
    std::size_t number;  // 1-based, of `count`
    std::size_t count;
    std::uint32_t orders = 0;                 // the song length in order positions
    SongClock clock{};                        // of the song from where this play started
    std::optional<std::uint64_t> endFrame{};  // where playing stops by itself, in song time
};

struct Controls {
    std::uint32_t level;
    std::uint32_t startOrder;  // where the song starts, and starts again with r
    bool paused = false;
};

// Where the song is: name, order, row (of the block the listener hears), time, volume. A song
// played once stays at its last row at its end; one that repeats shows the time within the song.
void showPlace(StatusLine& status, const Song& song, const XmHeardPosition& heard, std::uint64_t frame,
               const Controls& controls) {
    const std::uint64_t played =
        song.endFrame && *song.endFrame > 0 ? std::min(frame, *song.endFrame - 1) : frame;
    const SongClock& clock = song.clock;
    char rest[200];
    std::snprintf(rest, sizeof rest, " (%zu/%zu)  order %u/%u  row %u  %s / %s  vol %u%s", song.number,
                  song.count, heard.order, song.orders, heard.row,
                  clockText(clock.offset + clock.songFrame(played)).c_str(),
                  clock.total ? clockText(*clock.total).c_str() : "?",
                  std::min(controls.level, XmFullGainLevel), controls.paused ? "  [paused]" : "");
    status.show(song.name, rest);
}

// The place the listener hears, kept while it lies within the part of the song that is played:
// at the end the song stays at the last place heard before it.
void followHeardPlace(const Song& song, XmHeardPosition& heard) {
    const XmHeardPosition now = XmGetHeardPosition();
    if (!song.endFrame || now.frame < *song.endFrame) heard = now;
}

void setPaused(Controls& controls, bool paused) {
    controls.paused = paused;
    paused ? XmPause() : XmResume();
}

// Applies one key; an outcome when the key ends or moves the song.
std::optional<Outcome> applyKey(int key, Controls& controls, std::uint32_t order, std::uint32_t orders) {
    switch (key) {
        case ' ':
            setPaused(controls, !controls.paused);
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
        case kKeyLeft:
            return Outcome{FileEnd::Played, order > 0 ? order - 1 : 0};
        case kKeyRight:
            if (order + 1 < orders) return Outcome{FileEnd::Played, order + 1};
            return Outcome{FileEnd::Next, std::nullopt};
        case 'r':
        case 'R':
            return Outcome{FileEnd::Played, controls.startOrder};
        case 'n':
        case 'N':
            return Outcome{FileEnd::Next, std::nullopt};
        case 'p':
        case 'P':
            return Outcome{FileEnd::Previous, std::nullopt};
        case 'q':
        case 'Q':
            return Outcome{FileEnd::Quit, std::nullopt};
        default:
            break;
    }
    return std::nullopt;
}

// How long to sleep: until the status line's text changes (when it is drawn and the music
// goes on), until the song is about to end, else as long as allowed.
int waitMilliseconds(bool drawing, bool paused, const std::optional<std::uint64_t>& endFrame,
                     std::uint64_t frame) {
    if (paused) return kLongestWaitMs;
    std::uint64_t wait = drawing ? kStatusIntervalMs : kLongestWaitMs;
    if (endFrame && *endFrame > frame) wait = std::min(wait, (*endFrame - frame) / kFramesPerMs + 1);
    return static_cast<int>(std::clamp<std::uint64_t>(wait, kShortestWaitMs, kLongestWaitMs));
}

// Ctrl-Z: the player pauses, so that it goes on where it was, the terminal is given back and
// the process stops (and the music with it); on fg it all comes back.
void suspendPlay(Controls& controls, TerminalKeys& keys, StatusLine& status) {
    const bool wasPaused = controls.paused;
    setPaused(controls, true);
    status.end();
    keys.suspend();
    setPaused(controls, wasPaused);
    status.readWidth();
}

// Watches the playing song: keys, signals, the status line, its end.
Outcome watchSong(const Song& song, Controls& controls, TerminalKeys& keys, StatusLine& status) {
    XmHeardPosition heard = XmGetHeardPosition();
    bool visible = TerminalKeys::inForeground();
    std::vector<int> typed;
    for (;;) {
        followHeardPlace(song, heard);
        if (XmPlaying() == 0) {
            if (status.shown() && visible)
                showPlace(status, song, heard, song.endFrame.value_or(0), controls);
            return Outcome{};
        }
        const std::uint64_t frame = XmGetHeardPosition().frame;
        const bool drawing = status.shown() && visible;
        if (drawing) showPlace(status, song, heard, frame, controls);

        int wait = waitMilliseconds(drawing, controls.paused, song.endFrame, frame);
        const bool background = (status.shown() && !visible) || keys.waitsForForeground();
        if (background) wait = std::min(wait, kForegroundLookMs);
        typed.clear();
        keys.wait(wait, typed);
        if (background && TerminalKeys::inForeground()) {
            keys.takeForeground();
            visible = true;
            status.readWidth();
        }
        if (stopSignal() != 0) return Outcome{FileEnd::Stopped, std::nullopt};
        if (keys.suspendAsked()) suspendPlay(controls, keys, status);
        if (keys.takeContinued()) {
            visible = TerminalKeys::inForeground();
            status.readWidth();
        }
        if (keys.takeResized()) status.readWidth();
        for (const int key : typed)
            if (const std::optional<Outcome> outcome = applyKey(key, controls, heard.order, song.orders))
                return *outcome;
    }
}

// Where playing stops by itself: after --seconds (or the song's end before, with --no-loop),
// after the song once, or never (--loop, or a song that neither ends nor repeats).
std::optional<std::uint64_t> endFrameOf(const XmSongLength& length, const Options& options) {
    const bool known = length.ends || length.loops;
    if (options.seconds) {
        const auto frames = static_cast<std::uint64_t>(std::ceil(*options.seconds * XmOutputRate));
        return options.noLoop && known ? std::min(frames, length.frames) : frames;
    }
    if (options.loop || !known) return std::nullopt;
    return length.frames;
}

// The module measured from `order` on, for the clock and the end. `first` is the clock of the
// file's first play.
void measureFrom(XmLoadedModule& module, std::uint32_t order, Song& song, const Controls& controls,
                 const Options& options, const std::optional<SongClock>& first) {
    song.orders = module.module().songLength;
    song.clock = songClockFrom(module, controls.startOrder, order, first);
    song.endFrame = endFrameOf(song.clock.length, options);
}

// The measured module from an order position on, through the device, until it ends or is left.
// The player ends the music itself, heard whole: at the song's end when it plays once, after the
// song's measured length (a song that returns to a row it has played does not end by itself)
// or --seconds.
Outcome playFrom(XmLoadedModule&& module, std::uint32_t order, const Song& song, Controls& controls,
                 TerminalKeys& keys, StatusLine& status, bool once) {
    if (song.endFrame == std::uint64_t{0}) {
        if (status.shown()) showPlace(status, song, XmGetHeardPosition(), 0, controls);
        return Outcome{};
    }
    XmSetVolume(controls.level);
    XmSetStartOrder(order);
    XmSetPlayLength(song.endFrame.value_or(0));
    const std::uint32_t flags = XmPlayHeardWhole | (once ? XmPlayNoLoop : 0u);
    std::uint32_t started = 0;
    startThreadsBesideStops([&] { started = XmPlayLoaded(std::move(module), flags); });
    if (started == 0) return Outcome{FileEnd::Failed, std::nullopt};
    controls.paused = false;
    const Outcome outcome = watchSong(song, controls, keys, status);
    XmStop();
    return outcome;
}

// Loads the file once and plays it; a move to another order position loads it again from the
// bytes read.
FileEnd playFile(const std::string& path, Song song, const Options& options, Controls& controls,
                 TerminalKeys& keys, StatusLine& status) {
    std::optional<LoadedFile> loaded = loadModuleFile(path);
    if (!loaded) return FileEnd::Failed;
    if (!startSongAt(loaded->module, controls.startOrder, path)) return FileEnd::Failed;
    if (!openDevice()) return FileEnd::NoDevice;
    // Once: the song's end ends the music (it may come before the measured length runs out).
    const bool once = !options.loop && (!options.seconds || options.noLoop);
    std::uint32_t order = controls.startOrder;
    measureFrom(loaded->module, order, song, controls, options, std::nullopt);
    const SongClock first = song.clock;
    XmLoadedModule module = std::move(loaded->module);
    for (;;) {
        const Outcome outcome = playFrom(std::move(module), order, song, controls, keys, status, once);
        if (outcome.end == FileEnd::Failed) {
            status.end();
            printError(path, "the audio device does not take the stream");
            return FileEnd::Failed;
        }
        if (!outcome.seek) {
            status.end();
            return outcome.end;
        }
        order = *outcome.seek;
        module = XmLoadedModule(loaded->file.bytes, toolLoadRules(), XmLoadedModule::Texts::Skip);
        measureFrom(module, order, song, controls, options, first);
    }
}

}  // namespace

int playCommand(const Options& options) {
    catchStopSignals();
    mekanor::audio::installMusicOutput();
    TerminalKeys keys;
    StatusLine status(options.quiet);
    Controls controls{options.volume.value_or(XmFullGainLevel), options.startOrder};
    bool anyFailed = false;
    const std::size_t count = options.files.size();
    for (std::size_t i = 0; i < count;) {
        const std::string& path = options.files[i];
        const FileEnd end = playFile(path, Song{.name = displayText(path), .number = i + 1, .count = count},
                                     options, controls, keys, status);
        anyFailed = anyFailed || end == FileEnd::Failed || end == FileEnd::NoDevice;
        if (end == FileEnd::Quit || end == FileEnd::Stopped || end == FileEnd::NoDevice) break;
        if (end == FileEnd::Previous) {
            i = i > 0 ? i - 1 : 0;
        } else {
            ++i;
        }
    }
    mekanor::audio::shutdownDevice();
    if (stopSignal() != 0) return exitForSignal(stopSignal());
    return anyFailed ? kExitFailed : kExitOk;
}

}  // namespace xmcli
