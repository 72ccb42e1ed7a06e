#pragma once
// Everything a window handler asks of the platform goes through one of these small interfaces:
// message boxes, the save dialog, sound cues, leaving the process, the music player and opening
// a web address. The program runs with the real implementations; tests install their own to
// answer questions, choose file names and record cues while driving the real windows.

#include <QString>

#include <cstdint>
#include <string_view>

class QUrl;
class QWidget;

namespace mekanor::platform {

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Warning icon and a single OK button; returns once the user has closed the box.
    virtual void warning(QWidget* owner, const QString& text, const QString& caption) = 0;
    // Question icon with Yes and No; true only for Yes (closing the box otherwise is No).
    virtual bool askYesNo(QWidget* owner, const QString& text, const QString& caption) = 0;
    // The standard error box for an error that ended a handler (critical icon, OK).
    virtual void error(QWidget* owner, const QString& text) = 0;
};

class SaveDialog {
  public:
    virtual ~SaveDialog() = default;
    // Asks for a file name to save under, opening in `folder`, with the one name filter given;
    // never asks about overwriting and adds no extension. Empty when the user cancels.
    virtual QString chooseSaveFile(QWidget* owner, const QString& folder, const QString& filter) = 0;
};

class CuePlayer {
  public:
    virtual ~CuePlayer() = default;
    // Plays a compiled-in cue sound to its end (the caller waits), cutting off any cue playing.
    virtual void playResource(std::string_view name) = 0;
    // Starts a wave file in the background; dropped while another cue sound still plays.
    virtual void playFile(const QString& path) = 0;
    // Stops every cue sound still playing.
    virtual void purge() = 0;
};

class ProcessExit {
  public:
    virtual ~ProcessExit() = default;
    // Ends the process at once with `code`: no clean-up, no windows closed, music not stopped.
    virtual void exitNow(int code) = 0;
};

class MusicPlayer {
  public:
    virtual ~MusicPlayer() = default;
    // The module player's interface: non-zero on success. play(nullptr, 0, 0) only stops.
    virtual std::uint32_t play(const void* source, std::uint32_t parameter, std::uint32_t flags) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void setVolume(std::uint32_t level) = 0;
};

class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    // Hands the address to the user's default browser; does not wait and reports nothing.
    virtual void open(const QUrl& address) = 0;
};

// The implementations in force, one of each; never null.
struct Seams {
    MessageBoxes* messageBoxes;
    SaveDialog* saveDialog;
    CuePlayer* cues;
    ProcessExit* processExit;
    MusicPlayer* music;
    LinkOpener* links;
};

// The real implementations (Qt message boxes and file dialog, the program's cue voice,
// std::_Exit, the XM player, QDesktopServices).
Seams realSeams();

// The seams in force. Tests replace members and restore them with `current() = realSeams()`.
// GUI thread only.
Seams& current();

inline MessageBoxes& messageBoxes() {
    return *current().messageBoxes;
}
inline SaveDialog& saveDialog() {
    return *current().saveDialog;
}
inline CuePlayer& cues() {
    return *current().cues;
}
inline ProcessExit& processExit() {
    return *current().processExit;
}
inline MusicPlayer& music() {
    return *current().music;
}
inline LinkOpener& links() {
    return *current().links;
}

}  // namespace mekanor::platform
