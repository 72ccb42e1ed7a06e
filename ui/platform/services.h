#pragma once
// What the windows ask of the platform: message boxes, the save dialog, sound cues, leaving the
// process, the music and opening web addresses. Each window gets them through its constructor;
// the program hands in the real implementations, tests their own to answer questions, choose file
// names and record what the windows ask for. The interfaces speak in plain standard types, so
// that each toolkit implements them with its own calls.

#include "assets/sounds/cue_sounds.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace mekanor::platform {

// The window that owns a box or a dialog, as its toolkit knows it (a QWidget here); null for
// none. Only the toolkit's own implementation looks behind it.
using OwnerWindow = void*;

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Warning icon and a single OK button; returns once the user has closed the box.
    virtual void warning(OwnerWindow owner, std::u16string_view text, std::u16string_view caption) = 0;
    // Question icon with Yes and No, Yes the default; true only for Yes (closing the box
    // otherwise is No).
    virtual bool askYesNo(OwnerWindow owner, std::u16string_view text, std::u16string_view caption) = 0;
    // The standard error box for an error that ended a handler (critical icon, OK).
    virtual void error(OwnerWindow owner, std::u16string_view text) = 0;
};

class SaveDialog {
  public:
    virtual ~SaveDialog() = default;
    // Asks for a file name to save under, opening in `folder`, with the one name filter given;
    // never asks about overwriting and adds no extension. Empty when the user cancels.
    virtual std::u16string chooseSaveFile(OwnerWindow owner, std::u16string_view folder,
                                          std::u16string_view filter) = 0;
};

class CuePlayer {
  public:
    virtual ~CuePlayer() = default;
    // Plays a compiled-in cue sound to its end (the caller waits), cutting off any cue playing.
    virtual void playResource(assets::CueSound sound) = 0;
    // Starts a wave file in the background; dropped while another cue sound still plays.
    virtual void playFile(const std::filesystem::path& file) = 0;
    // Stops every cue sound still playing.
    virtual void purge() = 0;
};

class ProcessExit {
  public:
    virtual ~ProcessExit() = default;
    // Ends the process at once with `code`: no clean-up, no windows closed, music not stopped.
    virtual void exitNow(int code) = 0;
};

// The background music, played by the module player on its own output beside the cues.
class MusicPlayer {
  public:
    virtual ~MusicPlayer() = default;
    // Stops whatever plays, then plays the XM module in `module` from memory, looping; nothing
    // starts for an empty or unplayable module. True when it plays.
    virtual bool playLooping(std::span<const unsigned char> module) = 0;
    // Stops the music and waits until its output has ended.
    virtual void stop() = 0;
    // The output goes on carrying silence, the song standing still; resume() goes on from there.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // The player's volume level (0 silent, higher louder).
    virtual void setVolume(std::uint32_t level) = 0;
};

class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    // Hands the web address to the user's default browser; does not wait and reports nothing.
    virtual void open(std::string_view address) = 0;
};

// The services one window uses, each living at least as long as the window.
struct Services {
    MessageBoxes& boxes;
    SaveDialog& saveDialog;
    CuePlayer& cues;
    ProcessExit& exit;
    MusicPlayer& music;
    LinkOpener& links;
};

}  // namespace mekanor::platform
