/*
 * Measures the sound effects in the shared clip bank by their samples, since a test cannot listen.
 * Pitch is estimated by autocorrelation, brightness by counting sign changes, and audibility by
 * level, length and quiet ends. The tests apply these measures to clip ids and expect broad ranges
 * or ratios, so a sound can be retuned without breaking them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "content/sound/ClipBank.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using game::ClipBank;

namespace {

// The fundamental of the loudest 40 ms of a clip, by autocorrelation over 70..600 Hz.
float Fundamental(const AudioClip& clip) {
  // Works on mono clips, where a frame index is also a sample index. It first slides a 40 ms
  // window along in 10 ms steps to find the loudest stretch, then compares that stretch with
  // itself at growing lags. A best lag of 200 samples at 40000 Hz would mean 200 Hz.
  const auto& s = clip.Samples();
  const int window = clip.SampleRate() * 4 / 100;
  int best = 0;
  double bestEnergy = -1;
  for (int at = 0; at + window < clip.Frames(); at += window / 4) {
    double e = 0;
    for (int i = at; i < at + window; ++i) e += static_cast<double>(s[i]) * s[i];
    if (e > bestEnergy) bestEnergy = e, best = at;
  }
  // Normalized autocorrelation; the shortest lag that comes close to the best one is the period, so that
  // multiples of the period (subharmonics) do not win.
  const int minLag = clip.SampleRate() / 600, maxLag = clip.SampleRate() / 70;
  std::vector<double> correlation(maxLag + 1, 0);
  double top = 0;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    double c = 0, e0 = 0, e1 = 0;
    for (int i = best; i + lag < best + window; ++i) {
      c += static_cast<double>(s[i]) * s[i + lag];
      e0 += static_cast<double>(s[i]) * s[i];
      e1 += static_cast<double>(s[i + lag]) * s[i + lag];
    }
    // Dividing by the energy of both stretches keeps a fading sound from favouring short lags. The
    // added 1 prevents a division by zero in silence.
    correlation[lag] = c / std::sqrt(e0 * e1 + 1);
    top = std::max(top, correlation[lag]);
  }
  // Without a clear peak the longest lag stands, which reads as about 70 Hz and falls outside the
  // ranges expected of voices.
  int bestLag = maxLag;
  for (int lag = minLag + 1; lag < maxLag; ++lag)
    if (correlation[lag] > 0.9 * top && correlation[lag] >= correlation[lag - 1] &&
        correlation[lag] >= correlation[lag + 1]) {
      bestLag = lag;
      break;
    }
  return static_cast<float>(clip.SampleRate()) / static_cast<float>(bestLag);
}

// Sign changes per second: high for bright sounds (chimes, clicks), low for dull ones (booms).
float ZeroCrossingRate(const AudioClip& clip) {
  const auto& s = clip.Samples();
  int crossings = 0;
  // Each comparison adds 0 or 1. Zero counts as positive, so a run of silence adds no crossings.
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return static_cast<float>(crossings) / clip.Length();
}

void ExpectAudible(const AudioClipPtr& clip, const std::string& what) {
  ASSERT_TRUE(clip) << what;
  EXPECT_EQ(clip->Channels(), 1) << what;  // mono, so that every clip can play in 3D
  EXPECT_GT(clip->Length(), 0.04f) << what;
  EXPECT_LT(clip->Length(), 2.0f) << what;
  EXPECT_GT(clip->Rms(), 0.03f) << what << " is nearly silent";
  EXPECT_LT(clip->Peak(), 0.99f) << what << " clips";
  // A clip that starts or ends far from zero jumps there, which is heard as a click; 200 is under
  // one percent of full scale.
  EXPECT_LT(std::abs(clip->Samples().front()) + std::abs(clip->Samples().back()), 200) << what << " clicks";
}

const ClipBank& Bank() {
  return ClipBank::Shared();
}

}  // namespace

TEST(ClipBank, HoldsAnAudibleClipForEveryIdAndEverySet) {
  ASSERT_EQ(Bank().Clips().size(), 44u);
  EXPECT_TRUE(Bank().Complete());
  std::set<std::string> names;
  for (int id = 0; id < ClipBank::kClipCount; ++id) {
    ExpectAudible(Bank().Clip(id), "clip " + std::to_string(id));
    names.insert(Bank().Clip(id)->Name());
  }
  EXPECT_EQ(names.size(), 44u) << "every id has a sound of its own";
  for (auto* set : {&Bank().EnemyHits(), &Bank().EnemyDeaths(), &Bank().EnemyYells(), &Bank().GunShots(),
                    &Bank().Blasts(), &Bank().FallingScreams()}) {
    EXPECT_GE(set->size(), 2u);
    for (const auto& clip : *set) ExpectAudible(clip, clip->Name());
  }
  ExpectAudible(Bank().WalkingLoop(), "walking loop");
  // Ids run from 0 to 43, so 44 is the first one out of range.
  EXPECT_THROW(Bank().Clip(44), std::out_of_range);
}

TEST(ClipBank, VoicesHaveTheirSpeakersPitch) {
  for (int man = 0; man <= 5; ++man) {
    float f0 = Fundamental(*Bank().Clip(man));
    EXPECT_GT(f0, 90) << "man " << man;
    EXPECT_LT(f0, 190) << "man " << man;
  }
  for (int princess : {42, 43})
    EXPECT_GT(Fundamental(*Bank().Clip(princess)), 260) << "princess " << princess;
}

TEST(ClipBank, ChimesAreBrightAndBlastsAreDull) {
  float coin = ZeroCrossingRate(*Bank().Clip(27));
  float click = ZeroCrossingRate(*Bank().Clip(15));
  for (int blast : {32, 35, 36}) {
    float z = ZeroCrossingRate(*Bank().Clip(blast));
    // The factor of three leaves a wide gap between dull and bright sounds.
    EXPECT_LT(z * 3, coin) << "blast " << blast;
    EXPECT_LT(z * 3, click) << "blast " << blast;
  }
  // Fanfares and the losing trombone last; clicks and ticks are short.
  for (int longOne : {19, 20, 24}) EXPECT_GT(Bank().Clip(longOne)->Length(), 1.2f);
  for (int shortOne : {15, 26, 33}) EXPECT_LT(Bank().Clip(shortOne)->Length(), 0.1f);
}
