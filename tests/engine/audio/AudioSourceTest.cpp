/*
 * Plays a short tone through audio sources and checks three views of it: the source's own state,
 * the gain it reports and the loudness of the mixed samples. The source tests run once for each of
 * two outputs, and the loudness checks apply just to the one that mixes. Time advances with the
 * engine's frames of 1/60 s, so play positions follow from frame counts. The remaining tests cover
 * the distance formula and how an engine gets and opens its audio output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace engine {
// Names the output in test listings.
void PrintTo(AudioOutput output, std::ostream* os) {
  *os << ToString(output);
}
}  // namespace engine

namespace {

// A steady 440 Hz tone, so that the level of the mix tells the gain.
AudioClipPtr SteadyTone(float seconds) {
  Synth s(seconds);
  s.Add(Synth::Tone{Wave::Sine, 440, 0, 0, seconds, 0.5f, {0.001f, 1, 1, 0.001f}});
  return s.ToClip("tone", 0.5f);
}

// Root mean square of the mix on a scale where 1 is full 16-bit amplitude: a constant 16384 gives
// 0.5. The sum is a double because the squares soon outgrow an int. An empty mix counts as
// silence, which also avoids dividing by zero.
float MixRms(const std::vector<int16_t>& mix) {
  double sum = 0;
  for (int16_t s : mix) sum += static_cast<double>(s) * s;
  return mix.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())) / 32768.0);
}

// Runs in both outputs: OpenAL mixing by frame time, and bookkeeping without OpenAL.
class AudioSourceTest : public testsupport::EngineFixture, public testing::WithParamInterface<AudioOutput> {
 protected:
  // The module is added while the fixture is constructed, before SetUp loads a scene, because an
  // engine that loads a scene without an audio module is given one with the None output.
  AudioSystem& audio = engine.AddModule<AudioSystem>(GetParam());
  AudioClipPtr tone = SteadyTone(0.5f);

  void SetUp() override {
    LoadScene([](Scene&) {});
    ASSERT_EQ(audio.Output(), GetParam());
  }
  // Makes a source that stays quiet until a test plays it: play-on-awake is switched off before
  // any frame runs.
  AudioSource* MakeSource(Vec3 at = Vec3::Zero()) {
    GameObject* go = GameObject::Create("Speaker");
    go->GetTransform().SetPosition(at);
    auto* s = go->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(tone);
    return s;
  }
  // True when there are mixed samples to measure. Checks on LastMix sit behind this, as the
  // bookkeeping output has no sound in it.
  bool Mixes() const { return GetParam() == AudioOutput::FrameClocked; }
};

}  // namespace

TEST_P(AudioSourceTest, PlaysInTimeWithTheFramesAndEnds) {
  AudioSource* s = MakeSource();
  s->Play();
  // 15 frames are 0.25 s, half of the tone. The 18 that follow bring it to 0.55 s, past the end.
  Frames(15);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.25f, 0.02f);
  if (Mixes()) {
    EXPECT_GT(MixRms(audio.LastMix()), 0.05f);
  }
  Frames(18);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0f);
  // The tone ended partway through the earlier frames; one more gives a mix that lies wholly after
  // it.
  Frames(1);
  if (Mixes()) {
    EXPECT_LT(MixRms(audio.LastMix()), 1e-4f);
  }
}

// A sound played again starts over, mid-play, after its end or after a stop, on the voice it already has;
// a new clip is loaded into that voice.
TEST_P(AudioSourceTest, PlayingAgainStartsOverWithoutANewVoice) {
  AudioSource* s = MakeSource();
  s->Play();
  // The second round adds 40 frames to the 6 already played since the restart, about 0.77 s, so
  // the half-second tone has ended by then.
  for (int frames : {15, 40}) {  // still playing, then ended
    Frames(frames);
    const auto before = testsupport::HeapAllocations::Now();
    s->Play();
    EXPECT_EQ((testsupport::HeapAllocations::Now() - before).count, 0u) << "after " << frames << " frames";
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
    Frames(6);
    EXPECT_NEAR(s->Time(), 0.1f, 0.02f);
  }
  const AudioClipPtr first = s->Clip();
  const AudioClipPtr longer = SteadyTone(2);
  s->SetClip(longer);
  s->Play();
  Frames(45);
  EXPECT_TRUE(s->IsPlaying());  // the half-second tone would be over
  EXPECT_NEAR(s->Time(), 0.75f, 0.02f);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  s->SetClip(first);
  // Counting starts after SetClip, so Play alone is held to making no heap allocation, even though
  // it has to load another clip into the voice.
  const auto before = testsupport::HeapAllocations::Now();
  s->Play();
  EXPECT_EQ((testsupport::HeapAllocations::Now() - before).count, 0u) << "the first clip again, after a stop";
  EXPECT_TRUE(s->IsPlaying());
  Frames(33);
  EXPECT_FALSE(s->IsPlaying());  // the half-second tone, not the longer one
}

TEST_P(AudioSourceTest, LoopAndPitchShapeThePlayPosition) {
  AudioSource* looped = MakeSource();
  looped->SetLoop(true);
  looped->Play();
  AudioSource* fast = MakeSource();
  fast->SetPitch(2);
  fast->Play();
  Frames(45);  // 0.75 s
  EXPECT_TRUE(looped->IsPlaying());
  // 0.75 s into a looping half-second clip is 0.25 s into its second pass.
  EXPECT_NEAR(looped->Time(), 0.25f, 0.02f);
  EXPECT_FALSE(fast->IsPlaying());  // 0.5 s of clip at double speed is over after 0.25 s
}

TEST_P(AudioSourceTest, ListenerPauseHoldsEverySoundWhereItIsAndResumes) {
  AudioSource* s = MakeSource();
  s->Play();
  Frames(6);
  float heldAt = s->Time();
  AudioListener::SetPause(true);
  AudioSource* startedDuringPause = MakeSource();
  // A sound may be started while the listener is paused; it waits at 0 and sets off with the
  // others.
  startedDuringPause->Play();
  Frames(60);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), heldAt, 1e-3f);
  EXPECT_NEAR(startedDuringPause->Time(), 0, 1e-3f);
  EXPECT_EQ(s->AudibleGain(), 0.0f);
  if (Mixes()) {
    EXPECT_LT(MixRms(audio.LastMix()), 1e-4f);
  }

  AudioListener::SetPause(false);
  Frames(6);
  EXPECT_NEAR(s->Time(), heldAt + 0.1f, 0.02f);
  EXPECT_NEAR(startedDuringPause->Time(), 0.1f, 0.02f);
  if (Mixes()) {
    EXPECT_GT(MixRms(audio.LastMix()), 0.05f);
  }
  // The 24 frames add 0.4 s to the 0.2 s already heard, which ends the tone. The second spent
  // paused does not count.
  Frames(24);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_P(AudioSourceTest, ListenerVolumeAndMuteScaleWhatIsHeard) {
  AudioSource* s = MakeSource();
  s->SetLoop(true);
  s->Play();
  Frames(3);
  // Serves as a divisor further down only where the output mixes; otherwise it holds no useful
  // level.
  float full = MixRms(audio.LastMix());
  EXPECT_FLOAT_EQ(s->AudibleGain(), 1);

  AudioListener::SetVolume(0.5f);
  Frames(3);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.5f);
  EXPECT_FLOAT_EQ(s->AudibleGain(), 0.5f);
  if (Mixes()) {
    EXPECT_NEAR(MixRms(audio.LastMix()) / full, 0.5f, 0.03f);
  }

  // Muting is kept apart from the listener volume: it silences the result but leaves the stored
  // 0.5 and the play state alone.
  audio.SetMuted(true);
  Frames(3);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.5f);  // the switch keeps its value under --mute
  EXPECT_EQ(s->AudibleGain(), 0.0f);
  if (Mixes()) {
    EXPECT_LT(MixRms(audio.LastMix()), 1e-4f);
  }
  EXPECT_TRUE(s->IsPlaying());
}

TEST_P(AudioSourceTest, SpatialSoundFallsOffWithDistanceAndFollowsItsObject) {
  GameObject* ears = GameObject::Create("Ears");
  ears->AddComponent<AudioListener>();
  ears->GetTransform().SetPosition({10, 0, 0});
  // The source stands 2 units from the ears, exactly the minimum distance, so it is heard in full.
  // At 8 units the gain is 2 / 8 = 0.25. The listener is away from the origin so that distance has
  // to be taken from it.
  AudioSource* s = MakeSource({10, 0, 2});
  s->SetSpatial(true);
  s->SetDistances(2, 20);
  s->SetLoop(true);
  s->Play();
  Frames(3);
  float atMin = MixRms(audio.LastMix());
  EXPECT_FLOAT_EQ(s->AudibleGain(), 1);

  s->GetTransform().SetPosition({10, 0, 8});  // four times the minimum distance
  Frames(3);
  EXPECT_FLOAT_EQ(s->AudibleGain(), 0.25f);
  if (Mixes()) {
    EXPECT_NEAR(MixRms(audio.LastMix()) / atMin, 0.25f, 0.03f);
  }

  s->SetRolloff(AudioRolloff::Linear);
  s->GetTransform().SetPosition({10, 0, 30});  // beyond the maximum: silent
  Frames(3);
  EXPECT_EQ(s->AudibleGain(), 0.0f);
  if (Mixes()) {
    EXPECT_LT(MixRms(audio.LastMix()), 1e-4f);
  }
}

// One-shots are counted apart from the source's main sound, so IsPlaying stays false while two of
// them overlap. Destroying the source silences both kinds.
TEST_P(AudioSourceTest, OneShotsOverlapAndSourcesComeAndGoAtRunTime) {
  AudioSource* s = MakeSource();
  s->PlayOneShot(tone);
  s->PlayOneShot(tone, 0.5f);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->PlayingOneShots(), 2);
  Frames(3);
  EXPECT_EQ(s->PlayingOneShots(), 2);
  s->Play();
  Destroy(s);
  Frames(3);
  if (Mixes()) {
    EXPECT_LT(MixRms(audio.LastMix()), 1e-4f);
  }

  AudioSource* other = MakeSource();
  other->Play();
  // Deactivating the object stops its sound for good; activating it again does not resume it.
  other->GetGameObject().SetActive(false);
  EXPECT_FALSE(other->IsPlaying());
  other->GetGameObject().SetActive(true);
  EXPECT_FALSE(other->IsPlaying());  // play-on-start is off
}

TEST_P(AudioSourceTest, PlayOnStartPlaysWhenTheSceneStarts) {
  // The scene function captures a local copy of the clip pointer and so does not depend on the
  // fixture.
  AudioClipPtr clip = tone;
  LoadScene([clip](Scene&) {
    auto* s = GameObject::Create("Music")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetLoop(true);
  });
  Frames(1);
  auto* s = GameObject::Find("Music")->GetComponent<AudioSource>();
  EXPECT_TRUE(s->IsPlaying());
}

// The lambda supplies the name suffixes, which googletest allows to hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest,
                         testing::Values(AudioOutput::FrameClocked, AudioOutput::None),
                         [](const auto& paramInfo) {
                           return std::string(ToString(paramInfo.param)) == "none"
                                      ? std::string("Bookkeeping")
                                      : std::string("FrameClocked");
                         });

TEST(AudioAttenuation, FollowsTheClampedDistanceModels) {
  struct Case {
    AudioRolloff rolloff;
    float distance, expected;
  } cases[] = {
      {AudioRolloff::Logarithmic, 0, 1},       {AudioRolloff::Logarithmic, 50, 1},
      {AudioRolloff::Logarithmic, 100, 0.5f},  {AudioRolloff::Logarithmic, 400, 0.25f},
      {AudioRolloff::Logarithmic, 900, 0.25f}, {AudioRolloff::Linear, 50, 1},
      {AudioRolloff::Linear, 125, 0.5f},       {AudioRolloff::Linear, 200, 0},
      {AudioRolloff::Linear, 900, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(AudioSource::Attenuation(c.rolloff, c.distance, 50, 200), c.expected)
        << "distance " << c.distance;
}

TEST(AudioSystemModule, AnEngineWithoutOneGetsBookkeeping) {
  Engine engine;
  engine.LoadSceneNow(SceneDefinition{"S", nullptr});
  AudioListener::SetVolume(0.25f);
  ASSERT_NE(engine.GetModule<AudioSystem>(), nullptr);
  EXPECT_EQ(engine.GetModule<AudioSystem>()->Output(), AudioOutput::None);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
}

// Opening the sound card writes nothing of the sound libraries' own to stderr: with no card (as in CI)
// one line of the game's says so, with ALSA's reason; with a card nothing is written at all.
TEST(AudioSystemModule, TheSoundLibrariesSpeakThroughOneLineOfTheGames) {
  testing::internal::CaptureStderr();
  {
    // The inner scope destroys the engine before the capture ends, so anything written while
    // closing the device is checked too.
    engine::Engine engine;
    engine.AddModule<AudioSystem>(AudioOutput::Device);
  }
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(written.find("ALSA lib"), std::string::npos) << written;
  EXPECT_EQ(written.find("AL lib"), std::string::npos) << written;
  EXPECT_LE(std::count(written.begin(), written.end(), '\n'), 1) << written;
}
