#pragma once
// Where render writes its WAV file (48000 Hz, 16-bit stereo PCM), without ever destroying a
// file or leaving one behind: a named file is written as an unnamed file in its folder and
// given its name only when complete (or, where the file system has no unnamed files, written
// under a hidden name beside it and moved over it); "-" streams to standard output; an
// existing device or FIFO is written directly.
//
// A stop signal never waits for a slow reader: writes to a pipe, FIFO, socket or device wait
// for room together with the signal's wake-up, and put in only what the output takes at once.

#include <sys/stat.h>
#include <sys/types.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace xmcli {

class WavOutput {
  public:
    // Prepares the output; nullptr with the reason in `error` when it cannot be written.
    static std::unique_ptr<WavOutput> open(const std::string& path, std::string& error);
    ~WavOutput();
    WavOutput(const WavOutput&) = delete;
    WavOutput& operator=(const WavOutput&) = delete;

    // Appends interleaved left, right samples (host order) as little-endian PCM. They are
    // gathered and written in pieces of up to 64 KiB (one system call per piece rather than per
    // block); commit writes what is gathered. False on a write error or when a stop signal
    // came (errorNumber EINTR).
    bool write(const std::int16_t* samples, std::uint32_t frames);

    // Finishes the file: what is gathered is written, the header gets the real sizes (where
    // the output can be sought) and a named file gets its name. A stop signal before or during
    // it does not interrupt it, but then a slow reader is waited for only kStopBudget in all,
    // and a named file is not forced to disk first. False with errorNumber set when that fails
    // (the new file is then removed).
    bool commit();

    // How long, after a stop signal, the last writes may wait for the output to take them.
    static constexpr int kStopBudgetMs = 50;

    // Drops what is gathered and removes the unfinished new file; an existing file of that
    // name stays as it was.
    void discard();

    int errorNumber() const { return error_; }
    std::uint64_t dataBytes() const { return dataBytes_; }
    // True when an earlier file of that name is being replaced.
    bool replacesFile() const { return replaces_; }

  private:
    WavOutput() = default;
    bool openFile(const std::string& path, bool exists, const struct stat& existing, std::string& error);
    bool writeBytes(const unsigned char* bytes, std::size_t count);
    enum class Wait { Writable, Again, Failed };
    Wait waitUntilWritable();
    bool flush();
    bool finishHeader();
    bool nameFile();

    int fd_ = -1;
    bool ownsFd_ = false;          // false for standard output
    bool seekable_ = false;        // the header can be rewritten at offset 0
    bool waitsForReader_ = false;  // a pipe, FIFO, socket or device: a write may wait
    bool replaces_ = false;
    bool unnamed_ = false;              // the new file has no name until commit
    bool finishing_ = false;            // in commit: a stop signal no longer ends the writes
    std::int64_t stopDeadlineMs_ = -1;  // after a stop in commit: when waiting ends
    std::string temporary_;             // the new file's hidden name beside the target, where it has one
    std::string target_;
    std::uint64_t dataBytes_ = 0;
    static constexpr std::size_t kPendingBytes = 64 * 1024;
    std::vector<unsigned char> pending_;  // samples gathered for the next write, little-endian
    int error_ = 0;
};

// The device and inode a path names (following symbolic links); false when it does not exist.
bool fileIdentity(const std::string& path, dev_t& device, ino_t& inode);

}  // namespace xmcli
