#pragma once
// Where render writes its WAV file (48000 Hz, 16-bit stereo PCM), without ever destroying a
// file or leaving one behind: a named file is a new file of the file layer, which takes its
// name only when complete and then replaces an earlier file whole; "-" streams to standard
// output; an existing device or FIFO is written directly (see output_stream.h: a stop signal
// never waits for a slow reader).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mekanor::files {
class NewFile;
}

namespace xmcli {

class OutputStream;

class WavOutput {
  public:
    // Prepares the output; nullptr with the reason in `error` when it cannot be written.
    static std::unique_ptr<WavOutput> open(const std::string& path, std::string& error);
    ~WavOutput();
    WavOutput(const WavOutput&) = delete;
    WavOutput& operator=(const WavOutput&) = delete;

    // Appends interleaved left, right samples (host order) as little-endian PCM. They are
    // gathered and written in chunks of kPendingBytes (one system call per chunk rather than
    // per block); commit writes what is gathered. False on a write error or when a stop signal
    // came.
    bool write(const std::int16_t* samples, std::uint32_t frames);

    // Finishes the file: what is gathered is written, the header gets the real sizes (where
    // the output can be rewritten) and a named file gets its name. A stop signal before or
    // during it does not interrupt it, but then a slow reader is waited for only
    // OutputStream::kStopBudgetMs in all, and a named file is not forced to disk first. False
    // with errorReason() set when that fails (the new file is then removed).
    bool commit();

    // Drops what is gathered and removes the unfinished new file; an existing file of that
    // name stays as it was.
    void discard();

    // Why the last write or commit failed, in words.
    const std::string& errorReason() const { return error_; }
    std::uint64_t dataBytes() const { return dataBytes_; }
    // True when an earlier file of that name is being replaced.
    bool replacesFile() const;

    static constexpr std::size_t kPendingBytes = std::size_t{256} * 1024;

  private:
    WavOutput();
    bool openFile(const std::string& path, std::string& error);
    bool writeBytes(const unsigned char* bytes, std::size_t count);
    bool flush();
    bool finishHeader();

    std::unique_ptr<mekanor::files::NewFile> file_;  // a named output
    std::unique_ptr<OutputStream> stream_;           // standard output, a device or a FIFO
    bool finishing_ = false;                         // in commit: a stop signal no longer ends the writes
    std::uint64_t dataBytes_ = 0;
    std::vector<unsigned char> pending_;  // samples gathered for the next write, little-endian
    std::string error_;
};

}  // namespace xmcli
