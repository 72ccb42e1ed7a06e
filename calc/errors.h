#pragma once
// Errors a calculator handler lets escape to the application's standard error box.

#include <QString>
#include <stdexcept>

namespace mekanor::calc {

// Base of every error the windows show in the error box; message() is the box's text.
class CalcError : public std::runtime_error {
  public:
    explicit CalcError(const QString& message);
    QString message() const { return message_; }

  private:
    QString message_;
};

// A picker text that is not a whole number; text() is the offending text, unchanged.
class ConversionError : public CalcError {
  public:
    explicit ConversionError(const QString& text);
    QString text() const { return text_; }

  private:
    QString text_;
};

// The saved file could not be created or written; path() is the full path tried.
class FileCreateError : public CalcError {
  public:
    FileCreateError(const QString& path, const QString& reason);
    QString path() const { return path_; }

  private:
    QString path_;
};

}  // namespace mekanor::calc
