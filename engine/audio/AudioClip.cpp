/*
 * Checks a block of PCM samples when the clip is made and measures its loudness. After
 * construction the sample data has no setter, so the checks hold for the clip's whole life.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  if (sampleRate < 8000 || sampleRate > 192000)
    throw std::invalid_argument("audio clip '" + name_ + "': sample rate " + std::to_string(sampleRate) +
                                " Hz is outside 8000..192000 Hz");
  // Has to come before the next check, which divides by the channel count.
  if (channels != 1 && channels != 2)
    throw std::invalid_argument("audio clip '" + name_ + "': " + std::to_string(channels) +
                                " channels; only mono (1) and stereo (2) are supported");
  if (samples_.size() % static_cast<size_t>(channels) != 0)
    throw std::invalid_argument("audio clip '" + name_ + "': " + std::to_string(samples_.size()) +
                                " samples do not make whole stereo frames");
}

// Averages over the samples of both channels together. The sum is a double because squares reach
// about 1.07e9 each, too much for an int to add up. A clip of nothing but 16384 gives 0.5.
float AudioClip::Rms() const {
  if (samples_.empty()) return 0;
  double sum = 0;
  for (int16_t s : samples_) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())) / 32768.0);
}

// Widened to int first, since 32768 does not fit in 16 bits: a sample of -32768 gives exactly 1,
// and an empty clip gives 0.
float AudioClip::Peak() const {
  int peak = 0;
  for (int16_t s : samples_) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32768.0f;
}

}  // namespace engine
