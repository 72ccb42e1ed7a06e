#include "cli/render.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/console.h"
#include "cli/loaded_module.h"
#include "cli/messages.h"
#include "cli/song_length.h"
#include "cli/start_order.h"
#include "cli/status_line.h"
#include "cli/stop_signals.h"
#include "cli/wav_output.h"
#include "player/output/xm_offline.h"
#include "player/records/xm_text_quotes.h"

namespace xmcli {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// What to render: a number of frames (the song's end may stop the render before them, see
// renderSettings).
struct RenderPlan {
    std::uint64_t frames = 0;
};

// How the player renders: with --seconds and --no-loop the song's end stops the render if it
// comes first; without --seconds the plan is the song's own length.
XmOfflineSettings renderSettings(const Options& options) {
    return {.noLoop = options.seconds.has_value() && options.noLoop,
            .volume = options.volume.value_or(XmFullGainLevel)};
}

constexpr const char* kTooLongForWav =
    "the song neither ends nor repeats within 6.2 hours, more than a WAV file holds; "
    "give its length with --seconds";
static_assert(XmTextQuotesTenths(kTooLongForWav, kMaxWavTenthsOfHour));

// --seconds keeps whole blocks; without it, the song once, to the frame.
std::optional<RenderPlan> planRender(const Options& options, XmLoadedModule& module,
                                     const std::string& input) {
    if (options.seconds) return RenderPlan{blocksForSeconds(*options.seconds) * XmBlockFrames};
    const std::uint64_t maxFrames = kMaxWavBlocks * XmBlockFrames;
    const XmSongLength length = measureSongOnce(module, maxFrames);
    if ((!length.ends && !length.loops) || length.frames > maxFrames) {
        printError(input, kTooLongForWav);
        return std::nullopt;
    }
    return RenderPlan{length.frames};
}

// The status line of a render: where the song is, how much is done, how fast. Redrawn at most
// every kProgressInterval, and once more at the end.
class Progress {
  public:
    Progress(StatusLine& line, const XmOfflineSession& session, std::uint64_t totalFrames)
        : line_(line), session_(session), total_(totalFrames), start_(Clock::now()) {}

    void update(std::uint64_t frames, bool force = false) {
        if (!line_.shown()) return;
        const Clock::time_point now = Clock::now();
        if (!force && now - last_ < kProgressInterval) return;
        last_ = now;
        line_.readWidth();  // the window may have been resized since
        const double wall = std::chrono::duration<double>(now - start_).count();
        const double speed = wall > 0 ? static_cast<double>(frames) / XmOutputRate / wall : 0;
        const XmModule& m = session_.module();
        const unsigned pattern = m.orderPosition < XmOrderTableSize ? m.orderTable[m.orderPosition] : 0;
        line_.draw("order %u/%u  pattern %u  row %u  %s / %s  %.0fx", m.orderPosition,
                   static_cast<unsigned>(m.songLength), pattern, m.row, clockText(frames).c_str(),
                   clockText(total_).c_str(), speed);
    }

  private:
    StatusLine& line_;
    const XmOfflineSession& session_;
    std::uint64_t total_;
    Clock::time_point start_;
    Clock::time_point last_{};
};

enum class RenderEnd { Done, WriteFailed, Stopped };

// Renders and writes blocks up to the plan's frame count; a block in which a no-loop song
// ends is not written.
RenderEnd renderBlocks(const RenderPlan& plan, XmOfflineSession& session, WavOutput& out,
                       Progress& progress) {
    std::uint64_t written = 0;
    while (written < plan.frames) {
        if (stopSignal() != 0) return RenderEnd::Stopped;
        const std::int16_t* block = session.renderBlock();
        if (block == nullptr) break;
        const auto frames =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(XmBlockFrames, plan.frames - written));
        if (!out.write(block, frames)) return stopSignal() != 0 ? RenderEnd::Stopped : RenderEnd::WriteFailed;
        written += frames;
        progress.update(written);
    }
    progress.update(written, true);
    return RenderEnd::Done;
}

// By the file's identity, so that no other name (a link, a relative path, standard output
// appending to the module) hides that the module would be overwritten.
bool sameFile(const ModuleFile& input, const std::string& output) {
    const std::optional<FileIdentity> written =
        output == "-" ? standardOutputFileIdentity() : fileIdentityOf(output);
    return written && *written == input.identity;
}

std::string writtenSecondsText(const WavOutput& out) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s",
                  static_cast<double>(out.dataBytes()) / XmFrameBytes / XmOutputRate);
    return text;
}

// The output as messages name it.
std::string outputName(const std::string& output) {
    return output == "-" ? "standard output" : output;
}

int reportStopped(WavOutput& out, const Options& options, const std::string& output) {
    const int signal = stopSignal();
    std::string what = std::string("stopped by ") + stopSignalName(signal);
    if (output == "-") {
        // What was rendered still reaches a reader that takes it at once; a regular file gets
        // the true sizes in its header.
        static_cast<void>(out.commit());
        printError("", what);
    } else if (options.noPartial) {
        out.discard();
        printError(output, what + "; the unfinished file was removed" +
                               (out.replacesFile() ? " and the earlier one kept" : ""));
    } else if (out.commit()) {
        printError(output, what + "; the file holds the first " + writtenSecondsText(out));
    } else {
        printError(output, what + "; the unfinished file cannot be kept: " + out.errorReason());
    }
    return exitForSignal(signal);
}

int reportWriteFailure(WavOutput& out, const std::string& output) {
    const std::string error = out.errorReason();
    out.discard();
    printError(outputName(output), "cannot write: " + error +
                                       (output == "-"        ? ""
                                        : out.replacesFile() ? " (the earlier file is kept)"
                                                             : " (nothing was kept)"));
    return kExitFailed;
}

}  // namespace

int renderCommand(const Options& options) {
    const std::string& input = options.files[0];
    const std::string& output = options.files[1];
    std::string error;
    if (output == "-" && standardOutputIsTerminal())
        return usageError("render", "standard output is a terminal; send it to a file or a program");
    std::optional<LoadedFile> loaded = loadModuleFile(input);
    if (!loaded) return kExitFailed;
    if (sameFile(loaded->file, output))
        return usageError("render", "the output '" + output + "' is the input file");
    if (!startSongAt(loaded->module, options.startOrder, input)) return kExitFailed;
    const std::optional<RenderPlan> plan = planRender(options, loaded->module, input);
    if (!plan) return kExitFailed;
    // Gives the module and the listener's volume back on every way out.
    XmOfflineSession session(std::move(loaded->module), renderSettings(options));
    catchStopSignals();
    reportBrokenPipes();
    if (output == "-") useBinaryStandardOutput();
    std::unique_ptr<WavOutput> out = WavOutput::open(output, error);
    if (!out) {
        printError(outputName(output), error);
        return kExitFailed;
    }
    StatusLine status(options.quiet);
    Progress progress(status, session, plan->frames);
    const RenderEnd end = renderBlocks(*plan, session, *out, progress);
    status.end();
    if (end == RenderEnd::Stopped) return reportStopped(*out, options, output);
    if (end == RenderEnd::WriteFailed || !out->commit()) return reportWriteFailure(*out, output);
    // A stop during commit: the output is complete all the same.
    if (stopSignal() != 0) return exitForSignal(stopSignal());
    return kExitOk;
}

}  // namespace xmcli
