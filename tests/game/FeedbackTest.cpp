/*
 * Exercises sound and vibration feedback in a scene the fixture builds anew for each test: a
 * manager object with one audio source, a vibration object and an "Enemy" with a sound player. A
 * test starts a play, lets simulated time pass with Seconds or Frames, then looks at the player's
 * list of playing sources, at the handle its clip entry keeps, and at the components on the
 * object. The clips are generated tones of known length, so the moment at which a source must be
 * given back can be worked out beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/haptics/HapticSystem.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/SoundCues.h"
#include "game/feedback/SoundPlayer.h"
#include "game/feedback/VibrationManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using game::KX_AudioClip;
using game::SoundEffects;
using game::SoundPlayer;

namespace {

// Makes a mono clip whose length follows from its sample count: 0.5 s at 8000 samples a second
// gives 4000 samples. The peak of 8000 fits a 16-bit sample.
AudioClipPtr Tone(const std::string& name, float seconds) {
  const int rate = 8000;
  std::vector<int16_t> samples(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.3));
  return std::make_shared<AudioClip>(name, rate, 1, std::move(samples));
}

// The pointers refer to components that live in the scene. They are filled in while the scene is
// being built, so they are ready before a test body runs.
class Feedback : public testsupport::EngineFixture {
 protected:
  SoundPlayer* player = nullptr;
  game::AudioManager* audio = nullptr;
  game::VibrationManager* vibration = nullptr;

  void SetUp() override {
    LoadScene([this](Scene&) {
      GameObject* manager = GameObject::Create("AudioManager");
      // Keeps the source quiet at the start, so a playing source in a test was started by Play.
      manager->AddComponent<AudioSource>()->SetPlayOnAwake(false);
      audio = manager->AddComponent<game::AudioManager>();
      auto table = std::make_shared<game::SFX_Manager>();
      for (int i = 0; i < 3; ++i) table->audios.push_back(Tone("clip" + std::to_string(i), 0.5f));
      audio->sfxManager = table;
      vibration = GameObject::Create("VibrationManager")->AddComponent<game::VibrationManager>();
      // A different type at each index, so the type recorded tells which index DoVibrate used.
      vibration->haptic = {HapticType::Light, HapticType::Medium, HapticType::Heavy};
      player = GameObject::Create("Enemy")->AddComponent<SoundPlayer>();
      // Entry(0) is Attack with 0.5 s clips and Entry(1) is Fall with 4 s clips. Jump has no
      // entry, which the test of an unknown kind relies on.
      player->clips = {Kind(SoundEffects::SfxType::Attack, 0.5f), Kind(SoundEffects::SfxType::Fall, 4.0f)};
    });
  }
  static KX_AudioClip Kind(SoundEffects::SfxType type, float seconds) {
    KX_AudioClip entry;
    entry.type = type;
    // Both clips last equally long, so the end of a play is the same whichever of them is chosen.
    entry.audioClips = {Tone("a", seconds), Tone("b", seconds)};
    return entry;
  }
  // Returns the player's own entry by reference, so pitches and fade can be changed before a play
  // and the source handle read after it.
  KX_AudioClip& Entry(size_t i) { return player->clips[i]; }
  // Sources playing for the player (the ended ones stay on its object, kept for later plays).
  int Sources() const { return static_cast<int>(player->audioSources.size()); }
  // Counts idle sources too, unlike Sources(). Comparing it before and after a play shows whether
  // the play added a component or took one that was there.
  int Components() const {
    return static_cast<int>(player->GetGameObject().GetComponents<AudioSource>().size());
  }
};

}  // namespace

TEST_F(Feedback, OneSourceServesEveryClipSoTheLastPlayWins) {
  audio->Play(1);
  audio->Play(2);
  EXPECT_EQ(audio->audioSource->Clip(), audio->GetAudio(2));
  EXPECT_TRUE(audio->audioSource->IsPlaying());
  EXPECT_EQ(game::AudioManager::instance, audio);
}

TEST_F(Feedback, APlayGetsItsOwnSourceTakenBackWhenTheClipEnds) {
  player->PlaySound(SoundEffects::SfxType::Jump);  // no entry: nothing
  EXPECT_EQ(Sources(), 0);
  player->PlaySound(SoundEffects::SfxType::Attack);
  ASSERT_EQ(Sources(), 1);
  AudioSource* source = Entry(0).source.Get();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FALSE(Entry(0).pitchRoutine);  // equal pitches: no ramp
  EXPECT_EQ(player->audioSources.size(), 1u);
  // 0.55 s is past the 0.5 s clip but short of the 0.6 s at which the source is given back; the
  // next 0.1 s goes past that point.
  Seconds(0.55);
  EXPECT_EQ(Sources(), 1);  // removed at the clip's length + 0.1 s
  Seconds(0.1);
  EXPECT_EQ(Sources(), 0);
  EXPECT_TRUE(player->audioSources.empty());
  EXPECT_FALSE(Entry(0).source);
}

TEST_F(Feedback, PlaysTakeTheSourcesMadeReadyAndThoseThatEnded) {
  const int ready = Components();
  EXPECT_GT(ready, 0);
  player->PlaySound(SoundEffects::SfxType::Attack);
  player->PlaySound(SoundEffects::SfxType::Fall);
  EXPECT_EQ(Components(), ready);
  // The longer clip, Fall, is given back at 4.0 + 0.1 = 4.1 s.
  Seconds(4.2);  // both have ended
  EXPECT_EQ(Sources(), 0);
  for (int i = 0; i < 2; ++i) {
    player->PlaySound(SoundEffects::SfxType::Attack);
    // Longer than the 0.6 s an Attack holds its source, so the next round can take the same one
    // again.
    Seconds(0.7);
  }
  player->PlaySound(SoundEffects::SfxType::Fall);
  player->PlaySound(SoundEffects::SfxType::Attack);
  EXPECT_EQ(Components(), ready);
  player->PlaySound(SoundEffects::SfxType::Attack);  // a third at once: one more source
  EXPECT_EQ(Components(), ready + 1);
  EXPECT_EQ(Sources(), 3);
}

TEST_F(Feedback, PitchRampTakesAHundredFrames) {
  // From 1 to 2 in a hundred frames is a step of 0.01 a frame. The pitch must still be below 2
  // after 98 frames, land exactly on 2 by frame 100 and not run past it afterwards.
  Entry(1).startPitch = 1;
  Entry(1).endPitch = 2;
  player->PlaySound(SoundEffects::SfxType::Fall);
  AudioSource* source = Entry(1).source.Get();
  EXPECT_LT(source->Pitch(), 1.02f);
  Frames(98);
  EXPECT_LT(source->Pitch(), 2);
  Frames(2);
  EXPECT_EQ(source->Pitch(), 2);
  Frames(10);
  EXPECT_EQ(source->Pitch(), 2);
}

TEST_F(Feedback, FadeOutSilencesInThreeSecondsButTheSourceLivesToTheClipsEnd) {
  Entry(1).hasFadeOut = true;
  player->PlaySound(SoundEffects::SfxType::Fall);
  AudioSource* source = Entry(1).source.Get();
  // The volume falls from 1 to 0 over 3 s, so half is left at 1.5 s and nothing at 3.1 s. The
  // source is still listed then, because the 4 s clip gives it back at 4.1 s, before the last
  // check at 4.2 s.
  Seconds(1.5);
  EXPECT_NEAR(source->Volume(), 0.5f, 0.02f);
  Seconds(1.6);
  EXPECT_LE(source->Volume(), 0);
  EXPECT_EQ(Sources(), 1);
  Seconds(1.1);
  EXPECT_EQ(Sources(), 0);
}

TEST_F(Feedback, StopSoundEndsASoundingKindAtOnce) {
  player->StopSound(SoundEffects::SfxType::Fall);  // not sounding: nothing happens
  player->PlaySound(SoundEffects::SfxType::Fall);
  // Taken before the stop, because the source itself is examined afterwards.
  AudioSource* source = Entry(1).source.Get();
  player->StopSound(SoundEffects::SfxType::Fall);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(player->audioSources.empty());
  // No take-back may stay pending for a play that has already been stopped.
  EXPECT_FALSE(Entry(1).destroyAudioSourceRoutine);
  Frames(1);
  EXPECT_EQ(Sources(), 0);
}

TEST_F(Feedback, OverlappingPlaysOfOneKindEachRemoveTheirOwnSource) {
  player->PlaySound(SoundEffects::SfxType::Attack);
  Seconds(0.3);
  player->PlaySound(SoundEffects::SfxType::Attack);
  // The entry keeps the source of its latest play. The first play gives its source back at 0.6 s
  // and the second, begun at 0.3 s, at 0.9 s. At 0.65 s the second must therefore still be listed
  // and still be the entry's source, and at 0.95 s none is left.
  Handle<AudioSource> second = Entry(0).source;
  Seconds(0.35);  // the first play has ended
  EXPECT_EQ(Sources(), 1);
  EXPECT_TRUE(Entry(0).source == second);
  Seconds(0.3);
  EXPECT_EQ(Sources(), 0);
}

TEST_F(Feedback, SoundCuesPlayTheirKindWhenTheirMomentBegins) {
  bool knockedDown = true;  // already down on the first frame: no sound for that
  auto* cues = player->GetGameObject().AddComponent<game::SoundCues>();
  cues->player = player;
  // The condition captures a local by reference, so changing knockedDown below changes what the
  // cue sees on the next frame.
  cues->cues = {{[&knockedDown] { return knockedDown; }, SoundEffects::SfxType::Fall}};
  Frames(2);
  EXPECT_EQ(Sources(), 0);
  knockedDown = false;
  // Frames with the condition false let the cue see it turn true again, which is what starts the
  // sound.
  Frames(2);
  knockedDown = true;
  Frames(1);
  ASSERT_EQ(Sources(), 1);
  EXPECT_EQ(player->audioSources.front(), Entry(1).source);
  Frames(10);  // still down: one play for one fall
  EXPECT_EQ(Sources(), 1);
}

TEST_F(Feedback, HapticsPlayOnlyWhileVibrationIsOn) {
  // The haptic system is shared and keeps a record of what it played, so it is emptied before
  // counting.
  HapticSystem::Get().ClearRecord();
  vibration->DoVibrate(2);
  EXPECT_TRUE(HapticSystem::Get().Played().empty());
  vibration->VibrateEnable = true;
  vibration->DoVibrate(0);
  vibration->DoVibrate(2);
  ASSERT_EQ(HapticSystem::Get().Played().size(), 2u);
  EXPECT_EQ(HapticSystem::Get().Played()[0].type, HapticType::Light);
  EXPECT_EQ(HapticSystem::Get().Played()[1].type, HapticType::Heavy);
  EXPECT_EQ(HapticSystem::Get().Played()[1].controllerId, -1);
}
