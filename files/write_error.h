#pragma once
// How the file layer reports a failure: the system's reason in words ("No space left on
// device"), ready for a message. On Linux the words are the C library's for the locale in force
// (strerror); on Windows the system's message text (FormatMessageW), in UTF-8.

#include <stdexcept>
#include <string>

namespace mekanor::files {

class WriteError : public std::runtime_error {
  public:
    explicit WriteError(const std::string& reason) : std::runtime_error(reason) {}
    // The reason in words, as what() gives it.
    std::string reason() const { return what(); }
};

// An existing file the user may not write, refused rather than replaced (a new file renamed over
// it would take its place all the same).
class NotWritable : public WriteError {
  public:
    using WriteError::WriteError;
};

// The words for a system error code: an errno value on Linux, a GetLastError() value on
// Windows.
std::string systemReason(int code);

}  // namespace mekanor::files
