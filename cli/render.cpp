#include "cli/render.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/loaded_module.h"
#include "cli/messages.h"
#include "cli/song_length.h"
#include "cli/stop_signals.h"
#include "cli/wav_output.h"
#include "player/loader/xm_alloc.h"
#include "player/output/xm_offline.h"
#include "player/records/xm_state.h"

namespace xmcli {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// What to render: a number of frames, and whether the song's end (with the no-loop flag)
// stops the render before them.
struct RenderPlan {
    std::uint64_t frames = 0;
    bool stopAtSongEnd = false;
};

// --seconds keeps whole blocks; without it, the song once, to the frame.
std::optional<RenderPlan> PlanRender(const Options& options, const std::string& input) {
    if (options.seconds)
        return RenderPlan{BlocksForSeconds(*options.seconds) * XmBlockFrames, options.noLoop};
    const std::uint64_t maxFrames = kMaxWavBlocks * XmBlockFrames;
    const XmSongLength length = MeasureSongOnce(maxFrames);
    if ((!length.ends && !length.loops) || length.frames > maxFrames) {
        PrintError(input,
                   "the song neither ends nor repeats within 6.2 hours, more than a WAV file holds; "
                   "give its length with --seconds");
        return std::nullopt;
    }
    return RenderPlan{length.frames, false};
}

// One line on standard error, rewritten in place: where the song is, how much is done, how
// fast.
class Progress {
  public:
    Progress(bool shown, std::uint64_t totalFrames)
        : shown_(shown), total_(totalFrames), start_(Clock::now()) {}

    void Update(std::uint64_t frames, bool force = false) {
        if (!shown_) return;
        const Clock::time_point now = Clock::now();
        if (!force && now - last_ < kProgressInterval) return;
        last_ = now;
        const double wall = std::chrono::duration<double>(now - start_).count();
        const double speed = wall > 0 ? static_cast<double>(frames) / 48000 / wall : 0;
        const XmModule& m = xmState.module;
        const unsigned pattern = m.orderPosition < XmOrderTableSize ? m.orderTable[m.orderPosition] : 0;
        std::fprintf(stderr, "\rorder %u/%u  pattern %u  row %u  %s / %s  %.0fx\033[K", m.orderPosition,
                     static_cast<unsigned>(m.songLength), pattern, m.row, ClockText(frames).c_str(),
                     ClockText(total_).c_str(), speed);
        std::fflush(stderr);
        drawn_ = true;
    }
    void End() {
        if (drawn_) std::fputs("\n", stderr);
        drawn_ = false;
    }

  private:
    bool shown_;
    std::uint64_t total_;
    Clock::time_point start_;
    Clock::time_point last_{};
    bool drawn_ = false;
};

enum class RenderEnd { Done, WriteFailed, Stopped };

// Renders and writes blocks up to the plan's frame count; a block in which a no-loop song
// ends is not written.
RenderEnd RenderBlocks(const RenderPlan& plan, WavOutput& out, Progress& progress) {
    std::uint64_t written = 0;
    while (written < plan.frames) {
        if (StopSignal() != 0) return RenderEnd::Stopped;
        const std::int16_t* block = XmOfflineRenderBlock();
        if (block == nullptr) break;
        const auto frames =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(XmBlockFrames, plan.frames - written));
        if (!out.Write(block, frames)) return StopSignal() != 0 ? RenderEnd::Stopped : RenderEnd::WriteFailed;
        written += frames;
        progress.Update(written);
    }
    progress.Update(written, true);
    return RenderEnd::Done;
}

// By device and inode, so that no other name (a link, a relative path, standard output
// appending to the module) hides that the module would be overwritten.
bool SameFile(const ModuleFile& input, const std::string& output) {
    dev_t device = 0;
    ino_t inode = 0;
    struct stat status {};
    bool exists = false;
    if (output == "-") {
        exists = ::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode);
        device = status.st_dev;
        inode = status.st_ino;
    } else {
        exists = FileIdentity(output, device, inode);
    }
    return exists && device == input.device && inode == input.inode;
}

std::string WrittenSecondsText(const WavOutput& out) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(out.dataBytes()) / 4 / 48000);
    return text;
}

int ReportStopped(WavOutput& out, const Options& options, const std::string& output) {
    const int signal = StopSignal();
    std::string what = std::string("stopped by ") + StopSignalName(signal);
    if (output == "-") {
        static_cast<void>(out.Flush());  // what was rendered still reaches the reader
        PrintError("", what);
    } else if (options.noPartial) {
        out.Discard();
        PrintError(output, what + "; the unfinished file was removed" +
                               (out.replacesFile() ? " and the earlier one kept" : ""));
    } else if (out.Commit()) {
        PrintError(output, what + "; the file holds the first " + WrittenSecondsText(out));
    } else {
        PrintError(output, what + "; the unfinished file cannot be kept: " + SystemReason(out.errorNumber()));
    }
    return ExitForSignal(signal);
}

int ReportWriteFailure(WavOutput& out, const std::string& output) {
    const int error = out.errorNumber();
    out.Discard();
    PrintError(output, "cannot write: " + SystemReason(error) +
                           (output == "-"        ? ""
                            : out.replacesFile() ? " (the earlier file is kept)"
                                                 : " (nothing was kept)"));
    return kExitFailed;
}

}  // namespace

int RenderCommand(const Options& options) {
    const std::string& input = options.files[0];
    const std::string& output = options.files[1];
    std::string error;
    if (output == "-" && ::isatty(STDOUT_FILENO) == 1)
        return UsageError("render", "standard output is a terminal; send it to a file or a program");
    const std::optional<ModuleFile> file = LoadModuleFile(input);
    if (!file) return kExitFailed;
    if (SameFile(*file, output)) {
        XmArenaDestroy();
        return UsageError("render", "the output '" + output + "' is the input file");
    }
    const std::optional<RenderPlan> plan = PlanRender(options, input);
    if (!plan) {
        XmArenaDestroy();
        return kExitFailed;
    }
    CatchStopSignals();
    std::unique_ptr<WavOutput> out = WavOutput::Open(output, error);
    if (!out) {
        XmArenaDestroy();
        PrintError(output, error);
        return kExitFailed;
    }
    XmOfflinePrepare({.noLoop = plan->stopAtSongEnd, .volume = options.volume.value_or(XmFullGainLevel)});
    Progress progress(!options.quiet && ::isatty(STDERR_FILENO) == 1, plan->frames);
    const RenderEnd end = RenderBlocks(*plan, *out, progress);
    progress.End();
    XmOfflineRelease();
    if (end == RenderEnd::Stopped) return ReportStopped(*out, options, output);
    if (end == RenderEnd::WriteFailed || !out->Commit()) return ReportWriteFailure(*out, output);
    if (StopSignal() != 0) return ExitForSignal(StopSignal());
    return kExitOk;
}

}  // namespace xmcli
