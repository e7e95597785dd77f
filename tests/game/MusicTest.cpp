/*
 * Drives a level through the shared fixture and checks which clip the music source carries and how
 * its gain reacts to the listener. SetUp opens level 1 on its start screen; the tests then press
 * play, lose or win, and let frames run so the player can change tracks. The checks read the
 * source's clip, loop flag, play position and gain, so no real sound is needed.
 */
#include <gtest/gtest.h>

#include "content/sound/MusicBank.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "game/feedback/MusicPlayer.h"
#include "game/flow/GameManager.h"
#include "tests/game/LevelFixture.h"

using game::MusicPlayer;
using Track = MusicPlayer::Track;

namespace {

// The music of a level over the test levels, through the audio bookkeeping.
class Music : public testsupport::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Open(1);
    Settle();
  }
  static MusicPlayer& Player() { return *engine::GameObject::Find("Music")->GetComponent<MusicPlayer>(); }
  static const engine::AudioSource& Source() { return *Player().audioSource; }
  // A clip that is assigned but stopped does not count, so both halves must hold.
  static bool Sounds(const engine::AudioClipPtr& clip) {
    return Source().IsPlaying() && Source().Clip() == clip;
  }
};

}  // namespace

TEST_F(Music, CalmOnTheStartScreenLivelyInPlayAndAStingWhenTheLevelIsLost) {
  const game::MusicBank& songs = game::MusicBank::Shared();
  EXPECT_EQ(Player().Playing(), Track::Calm);
  EXPECT_TRUE(Sounds(songs.Calm()));
  EXPECT_TRUE(Source().Loop());
  Frames(60);
  const float into = Source().Time();
  EXPECT_GT(into, 0.9f) << "the loop plays on";

  Press(*Ui().playBtn);
  Seconds(0.5);
  EXPECT_TRUE(Sounds(songs.Lively()));

  game::GameManager::instance->LoseGame();
  Frames(1);
  EXPECT_TRUE(Sounds(songs.LoseSting()));
  EXPECT_FALSE(Source().Loop());
  // Waits the sting's own length plus 0.1 s, so the change back is seen whatever the clip's
  // length.
  Seconds(static_cast<double>(songs.LoseSting()->Length()) + 0.1);
  EXPECT_TRUE(Sounds(songs.Calm())) << "the menus' music after the sting";
}

TEST_F(Music, AWinPlaysTheWinSting) {
  Press(*Ui().playBtn);
  Seconds(0.5);
  Ui().LevelFinish(1);
  Frames(1);
  EXPECT_TRUE(Sounds(game::MusicBank::Shared().WinSting()));
}

// The music is heard through the listener like every sound: the sound switch's volume, --mute and the
// pause all reach it.
TEST_F(Music, FollowsTheListenersVolumeMuteAndPause) {
  engine::AudioSystem& audio = engine::AudioSystem::Get();
  EXPECT_NEAR(Source().AudibleGain(), MusicPlayer::kLoopVolume, 1e-4);
  engine::AudioListener::SetVolume(0);
  EXPECT_EQ(Source().AudibleGain(), 0);
  // Back to full volume before muting, so the two controls are tested apart.
  engine::AudioListener::SetVolume(1);
  audio.SetMuted(true);
  EXPECT_EQ(audio.OutputGain(), 0);
  audio.SetMuted(false);

  engine::AudioListener::SetPause(true);
  // Taken with no frame after the pause, so any movement over the next 30 frames would show.
  const float at = Source().Time();
  Frames(30);
  EXPECT_EQ(Source().AudibleGain(), 0);
  EXPECT_FLOAT_EQ(Source().Time(), at) << "held where it was";
  EXPECT_EQ(Player().Playing(), Track::Calm);
  engine::AudioListener::SetPause(false);
  Frames(30);
  EXPECT_GT(Source().Time(), at + 0.4f);
}
