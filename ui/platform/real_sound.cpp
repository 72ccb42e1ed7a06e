// Sound cues through the program's cue voice, music through the XM module player.
// A build without those layers keeps the windows working in silence.

#include "ui/platform/real_seams.h"

#include <QFile>

#if MEKANOR_HAVE_CUES
#include "ui/cues/sound_cues.h"
#endif
#if MEKANOR_HAVE_PLAYER
#include "player/output/xm_player.h"
#endif

namespace mekanor::platform {
namespace {

class ProgramCues final : public CuePlayer {
  public:
#if MEKANOR_HAVE_CUES
    void playResource(std::string_view name) override {
        cues::playResourceCue(name);
    }
    void playFile(const QString& path) override {
        cues::playFileCue(QFile::encodeName(path).toStdString());
    }
    void purge() override {
        cues::purgeCues();
    }
#else
    void playResource(std::string_view) override {}
    void playFile(const QString&) override {}
    void purge() override {}
#endif
};

class XmMusic final : public MusicPlayer {
  public:
#if MEKANOR_HAVE_PLAYER
    std::uint32_t play(const void* source, std::uint32_t parameter, std::uint32_t flags) override {
        return XmPlay(source, parameter, flags);
    }
    void pause() override {
        XmPause();
    }
    void resume() override {
        XmResume();
    }
    void setVolume(std::uint32_t level) override {
        XmSetVolume(level);
    }
#else
    std::uint32_t play(const void*, std::uint32_t, std::uint32_t) override {
        return 0;
    }
    void pause() override {}
    void resume() override {}
    void setVolume(std::uint32_t) override {}
#endif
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
