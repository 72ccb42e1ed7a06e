// The real music service drives the module player: the carried module plays looping from memory,
// pause and resume keep it playing, stop ends it, and an empty module plays nothing.

#include "assets/music/carried_module.h"
#include "audio_driver_scope.h"
#include "player/output/xm_player.h"
#include "ui/platform/player_setup.h"
#include "ui/platform/real_services.h"

#include <gtest/gtest.h>

namespace mekanor::testing {
namespace {

TEST(RealMusicPlayer, PlaysPausesAndStopsTheCarriedModule) {
    const AudioDriverScope driver("dummy");
    platform::preparePlayer();
    platform::MusicPlayer& music = platform::realMusicPlayer();
    ASSERT_FALSE(assets::carriedModule().empty());
    ASSERT_TRUE(music.playLooping(assets::carriedModule()));
    EXPECT_NE(XmPlaying(), 0u);
    music.setVolume(1);
    music.pause();
    EXPECT_NE(XmPlaying(), 0u) << "a paused song still plays silence";
    music.resume();
    EXPECT_NE(XmPlaying(), 0u);
    music.stop();
    EXPECT_EQ(XmPlaying(), 0u);
    music.stop();
    EXPECT_EQ(XmPlaying(), 0u);
}

TEST(RealMusicPlayer, AnEmptyModuleStopsWhatPlaysAndStartsNothing) {
    const AudioDriverScope driver("dummy");
    platform::preparePlayer();
    platform::MusicPlayer& music = platform::realMusicPlayer();
    ASSERT_TRUE(music.playLooping(assets::carriedModule()));
    EXPECT_FALSE(music.playLooping({}));
    EXPECT_EQ(XmPlaying(), 0u);
}

}  // namespace
}  // namespace mekanor::testing
