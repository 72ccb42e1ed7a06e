// Sound cues through the program's cue voice, music through the XM module player.

#include "ui/platform/real_seams.h"

#include <QFile>

#include "player/output/xm_player.h"
#include "ui/cues/sound_cues.h"

namespace mekanor::platform {
namespace {

class ProgramCues final : public CuePlayer {
  public:
    void playResource(std::string_view name) override { cues::playResourceCue(name); }
    void playFile(const QString& path) override { cues::playFileCue(QFile::encodeName(path).toStdString()); }
    void purge() override { cues::purgeCues(); }
};

class XmMusic final : public MusicPlayer {
  public:
    std::uint32_t play(const void* source, std::uint32_t parameter, std::uint32_t flags) override {
        return XmPlay(source, parameter, flags);
    }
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
