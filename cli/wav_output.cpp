#include "cli/wav_output.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "cli/messages.h"
#include "cli/output_stream.h"
#include "cli/stop_signals.h"
#include "files/new_file.h"
#include "files/path_text.h"
#include "player/records/xm_state.h"

namespace xmcli {
namespace {

constexpr std::size_t kHeaderBytes = 44;
constexpr std::uint32_t kStreamingSize = 0xFFFFFFFF;  // "length unknown", as streaming tools write
constexpr std::uint32_t kFrameRate = XmOutputRate;
constexpr std::uint32_t kFrameBytes = XmFrameBytes;

void put16(unsigned char* at, std::uint32_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void put32(unsigned char* at, std::uint32_t value) {
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

// A chunk tag: its letters without the terminating zero, which the file format does not have.
template <std::size_t N>
void putTag(unsigned char* at, const char (&tag)[N]) {
    std::copy_n(tag, N - 1, at);
}

// RIFF WAVE header for PCM, 2 channels, 48000 frames per second, 16 bits.
void makeHeader(unsigned char* h, std::uint32_t riffBytes, std::uint32_t dataBytes) {
    std::memset(h, 0, kHeaderBytes);
    putTag(h, "RIFF");
    put32(h + 4, riffBytes);
    putTag(h + 8, "WAVEfmt ");
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, 2);
    put32(h + 24, kFrameRate);
    put32(h + 28, kFrameRate * kFrameBytes);
    put16(h + 32, kFrameBytes);
    put16(h + 34, 16);
    putTag(h + 36, "data");
    put32(h + 40, dataBytes);
}

std::string_view asText(const unsigned char* bytes, std::size_t count) {
    return {reinterpret_cast<const char*>(bytes), count};
}

}  // namespace

WavOutput::WavOutput() = default;

WavOutput::~WavOutput() {
    discard();
}

std::unique_ptr<WavOutput> WavOutput::open(const std::string& path, std::string& error) {
    std::unique_ptr<WavOutput> out(new WavOutput());
    namespace fs = std::filesystem;
    std::error_code unknown;
    const fs::file_status status =
        path == "-" ? fs::file_status{} : fs::status(mekanor::files::pathFromUtf8(path), unknown);
    if (path == "-") {
        out->stream_ = OutputStream::standardOutput();
    } else if (fs::is_directory(status)) {
        error = systemReason(EISDIR);
        return nullptr;
    } else if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A device or FIFO: written as it is.
        out->stream_ = OutputStream::openExisting(path, error);
        if (!out->stream_) return nullptr;
    } else if (!out->openFile(path, error)) {
        return nullptr;
    }
    unsigned char header[kHeaderBytes];
    makeHeader(header, kStreamingSize, kStreamingSize);
    if (!out->writeBytes(header, sizeof header)) {
        error = out->error_;
        out->discard();
        return nullptr;
    }
    out->pending_.reserve(kPendingBytes);
    return out;
}

// A new file for `path`, which takes the name only when it is complete.
bool WavOutput::openFile(const std::string& path, std::string& error) {
    try {
        file_ = std::make_unique<mekanor::files::NewFile>(mekanor::files::pathFromUtf8(path));
    } catch (const mekanor::files::NotWritable& failure) {
        error = "cannot write: " + failure.reason() + " (the earlier file is kept)";
        return false;
    } catch (const mekanor::files::WriteError& failure) {
        error = "cannot create a file in its folder: " + failure.reason();
        return false;
    }
    return true;
}

bool WavOutput::replacesFile() const {
    return file_ != nullptr && file_->replacesFile();
}

bool WavOutput::writeBytes(const unsigned char* bytes, std::size_t count) {
    if (stream_) {
        const OutputStream::Result result = stream_->write(bytes, count, finishing_);
        if (result == OutputStream::Result::Failed) error_ = stream_->reason();
        if (result == OutputStream::Result::Stopped) error_ = systemReason(EINTR);
        return result == OutputStream::Result::Done;
    }
    if (!file_) return false;
    // A file never makes a writer wait for a reader, but a stop ends the work between chunks.
    if (stopSignal() != 0 && !finishing_) {
        error_ = systemReason(EINTR);
        return false;
    }
    try {
        file_->append(asText(bytes, count));
    } catch (const mekanor::files::WriteError& failure) {
        error_ = failure.reason();
        return false;
    }
    return true;
}

bool WavOutput::write(const std::int16_t* samples, std::uint32_t frames) {
    const std::size_t byteCount = std::size_t{frames} * kFrameBytes;
    if (pending_.size() + byteCount > kPendingBytes && !flush()) return false;
    if constexpr (std::endian::native == std::endian::little) {
        // The samples are already in the file's byte order.
        const auto* bytes = reinterpret_cast<const unsigned char*>(samples);
        pending_.insert(pending_.end(), bytes, bytes + byteCount);
    } else {
        const std::size_t at = pending_.size();
        pending_.resize(at + byteCount);
        for (std::size_t i = 0; i < std::size_t{frames} * 2; ++i)
            put16(pending_.data() + at + 2 * i, static_cast<std::uint16_t>(samples[i]));
    }
    return true;
}

bool WavOutput::flush() {
    if (pending_.empty()) return true;
    if (!writeBytes(pending_.data(), pending_.size())) return false;
    dataBytes_ += pending_.size();
    pending_.clear();
    return true;
}

bool WavOutput::finishHeader() {
    if (!flush()) return false;
    unsigned char header[kHeaderBytes];
    const auto data = static_cast<std::uint32_t>(dataBytes_);
    makeHeader(header, data + 36, data);
    if (stream_) {
        if (!stream_->rewritable() || stream_->rewriteStart(header, sizeof header)) return true;
        error_ = stream_->reason();
        return false;
    }
    try {
        file_->writeAt(0, asText(header, sizeof header));
    } catch (const mekanor::files::WriteError& failure) {
        error_ = failure.reason();
        return false;
    }
    return true;
}

bool WavOutput::commit() {
    finishing_ = true;
    bool ok = finishHeader();
    if (ok && file_) {
        // Forced to disk before it takes the name, so that a crash never leaves the name on a
        // file without its data; not after a stop, which must end at once.
        try {
            file_->commit(stopSignal() == 0);
        } catch (const mekanor::files::WriteError& failure) {
            error_ = failure.reason();
            ok = false;
        }
    }
    stream_.reset();
    if (!ok) discard();
    return ok;
}

void WavOutput::discard() {
    pending_.clear();
    if (file_) file_->discard();
    // Standard output gets its own flags back before anything more is printed (standard error
    // may share its open file).
    stream_.reset();
}

}  // namespace xmcli
