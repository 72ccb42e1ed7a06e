#pragma once
// Standard output, or an existing device or FIFO, as render writes into it: each write hands the
// output as much as it takes at once, and only when it takes nothing more (a pipe whose reader
// is slow) does render wait, for room or for a stop signal, whichever comes first. So a write
// into a file or /dev/null costs one system call per chunk, and a stop never waits for a reader
// that has stopped reading. The system's calls live in output_stream_linux.cpp and
// output_stream_windows.cpp.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace xmcli {

class OutputStream {
  public:
    // Standard output; an existing device or FIFO (nullptr with the reason in `error` when it
    // cannot be opened; a FIFO nobody reads is refused at once instead of waited for).
    static std::unique_ptr<OutputStream> standardOutput();
    static std::unique_ptr<OutputStream> openExisting(const std::string& path, std::string& error);
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    enum class Result { Done, Stopped, Failed };

    // Writes every byte. A stop signal ends a write at once (Stopped), unless `finishing`: then
    // the output is still given what it takes, and waited for at most kStopBudgetMs in all
    // after the stop. Failed: reason() says why.
    Result write(const unsigned char* bytes, std::size_t count, bool finishing);

    // True when the first bytes can be written again (standard output sent to a regular file,
    // written from its start): the WAV header then gets the real sizes.
    bool rewritable() const;
    bool rewriteStart(const unsigned char* bytes, std::size_t count);

    const std::string& reason() const { return reason_; }

    // How long, after a stop signal, the last writes may wait for the output to take them.
    static constexpr int kStopBudgetMs = 50;

  private:
    struct Handle;  // the system's handle and what is known of it
    explicit OutputStream(std::unique_ptr<Handle> handle);
    Result waitForRoom(bool finishing);

    std::unique_ptr<Handle> handle_;
    std::int64_t stopDeadlineMs_ = -1;  // after a stop while finishing: when waiting ends
    std::string reason_;
};

}  // namespace xmcli
