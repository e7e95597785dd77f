#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: 16-bit PCM, mono or interleaved stereo. Only mono clips are placed in 3D; stereo
// clips always play as 2D sound (OpenAL does not spatialize them).
class AudioClip {
 public:
  // Throws std::invalid_argument for a rate outside 8000..192000 Hz, a channel count other than 1 or 2, or
  // a sample count that is not a whole number of frames.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  int Frames() const { return static_cast<int>(samples_.size()) / channels_; }
  float Length() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate_); }
  const std::vector<int16_t>& Samples() const { return samples_; }

  // Level analysis on a 0..1 scale of full scale, for checks that a sound is neither silent nor clipped.
  float Rms() const;
  float Peak() const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
