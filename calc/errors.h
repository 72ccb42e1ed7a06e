#pragma once
// Errors a calculator handler lets escape to the application's standard error box.

#include <stdexcept>
#include <string>
#include <string_view>

namespace mekanor::calc {

// Base of every error the windows show in the error box; message() is the box's text, what()
// the same text in UTF-8.
class CalcError : public std::runtime_error {
  public:
    explicit CalcError(std::u16string message);
    const std::u16string& message() const { return message_; }

  private:
    std::u16string message_;
};

// A picker text that is not a whole number; text() is the offending text, unchanged.
class ConversionError : public CalcError {
  public:
    explicit ConversionError(std::u16string_view text);
    const std::u16string& text() const { return text_; }

  private:
    std::u16string text_;
};

// The saved file could not be created or written; path() is the full path tried.
class FileCreateError : public CalcError {
  public:
    FileCreateError(std::u16string_view path, std::u16string_view reason);
    const std::u16string& path() const { return path_; }

  private:
    std::u16string path_;
};

}  // namespace mekanor::calc
