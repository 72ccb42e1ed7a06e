// Sound cues through the program's cue voice, music through the XM module player; neither uses
// a toolkit.

#include "ui/platform/real_services.h"

#include "player/output/xm_player.h"
#include "ui/cues/sound_cues.h"

namespace mekanor::platform {
namespace {

class ProgramCues final : public CuePlayer {
  public:
    void playResource(assets::CueSound sound) override { cues::playResourceCue(sound.name); }
    void playFile(const std::filesystem::path& file) override { cues::playFileCue(file.string()); }
    void purge() override { cues::purgeCues(); }
};

class XmMusic final : public MusicPlayer {
  public:
    bool playLooping(std::span<const unsigned char> module) override {
        return XmPlay(module.empty() ? nullptr : module.data(), static_cast<std::uint32_t>(module.size()),
                      XmPlayMemory) != 0;
    }
    // A play without a module only stops, waiting for the output to end.
    void stop() override { static_cast<void>(XmPlay(nullptr, 0, 0)); }
    void pause() override { XmPause(); }
    void resume() override { XmResume(); }
    void setVolume(std::uint32_t level) override { XmSetVolume(level); }
};

}  // namespace

CuePlayer& realCuePlayer() {
    static ProgramCues cues;
    return cues;
}

MusicPlayer& realMusicPlayer() {
    static XmMusic music;
    return music;
}

}  // namespace mekanor::platform
