#pragma once
// Where render writes its WAV file (48000 Hz, 16-bit stereo PCM), without ever destroying a
// file: a named file is written beside its name and moved over it only when complete; "-"
// streams to standard output; an existing device or FIFO is written directly.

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
    // block); flush and commit write what is gathered. False on a write error or when a stop
    // signal interrupted the write (see errorNumber).
    bool write(const std::int16_t* samples, std::uint32_t frames);
    bool flush();

    // Finishes the file: the header gets the real sizes (where the output can be sought) and a
    // named file is moved over its name. False with errorNumber set when that fails (the new
    // file is then removed).
    bool commit();

    // Drops what is gathered and removes the unfinished new file; an existing file of that
    // name stays as it was.
    void discard();

    int errorNumber() const { return error_; }
    std::uint64_t dataBytes() const { return dataBytes_; }
    // True when an earlier file of that name is being replaced.
    bool replacesFile() const { return replaces_; }

  private:
    WavOutput() = default;
    bool writeBytes(const unsigned char* bytes, std::size_t count);
    bool finishHeader();

    int fd_ = -1;
    bool ownsFd_ = false;    // false for standard output
    bool seekable_ = false;  // the header can be rewritten at offset 0
    bool replaces_ = false;
    std::string temporary_;  // the new file beside the name; empty when writing directly
    std::string target_;
    std::uint64_t dataBytes_ = 0;
    static constexpr std::size_t kPendingBytes = 64 * 1024;
    std::vector<unsigned char> pending_;  // samples gathered for the next write, little-endian
    int error_ = 0;
};

// The device and inode a path names (following symbolic links); false when it does not exist.
bool fileIdentity(const std::string& path, dev_t& device, ino_t& inode);

}  // namespace xmcli
