/*
 * Checks the length, loudness and peak of the four music clips, and for the two loops also the
 * join between end and start. All of it is worked out from the raw 16-bit samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/sound/MusicBank.h"

using engine::AudioClip;
using game::MusicBank;

namespace {

// Root mean square on a scale where full volume is 1. The range must lie inside the clip and count
// must be above zero.
double Rms(const AudioClip& clip, int from, int count) {
  const auto& s = clip.Samples();
  double sum = 0;
  for (int i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / count) / 32768.0;
}

}  // namespace

TEST(MusicBank, TheLoopsRepeatWithoutASeamAndTheStingsAreShort) {
  const MusicBank& music = MusicBank::Shared();
  struct Case {
    const char* name;
    const AudioClip& clip;
    float seconds;
    bool loop;
  } cases[] = {{"calm", *music.Calm(), 24, true},
               {"lively", *music.Lively(), 16, true},
               {"win", *music.WinSting(), 2.6f, false},
               {"lose", *music.LoseSting(), 2.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.clip.Length(), c.seconds, 0.01f);
    const int second = c.clip.SampleRate();
    const auto& s = c.clip.Samples();
    // Sound all through: no silent second in a loop, and a sting that starts at once.
    for (int at = 0; at + second <= c.clip.Frames(); at += second) {
      // A sting may fade out, so only its first second has to be audible.
      if (!c.loop && at > 0) break;
      EXPECT_GT(Rms(c.clip, at, second), 0.02) << "second " << at / second;
    }
    // The comparison ignores the sign but the result keeps it, hence the second abs below.
    const int peak =
        *std::max_element(s.begin(), s.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_LT(std::abs(peak), 32000) << "no clipping";
    if (c.loop) {
      // The end runs on into the start as smoothly as any two neighbouring samples inside.
      int largestStep = 0;
      for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
      EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
      // A fixed limit as well, because a clip with large steps inside would loosen the relative
      // one.
      EXPECT_LT(std::abs(s.front() - s.back()), 3000);
    }
  }
}
