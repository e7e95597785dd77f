#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

class AudioSystem;

// How a source's distance from the listener lowers its volume. Both keep full volume up to the minimum
// distance; Logarithmic falls as minDistance / distance and stays at its value beyond the maximum
// distance, Linear falls in a straight line to silence at the maximum distance.
enum class AudioRolloff { Logarithmic, Linear };

// What a voice needs to know of its source each frame.
struct VoiceParams {
  float gain = 1;
  float pitch = 1;
  bool spatial = false;
  Vec3 position;
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloff rolloff = AudioRolloff::Logarithmic;
};

// One playing sound: an OpenAL source when OpenAL runs (and has a source to spare), else bookkeeping of
// the play position alone. Either way it reports whether it plays and where it is in its clip.
class AudioVoice {
 public:
  AudioVoice(AudioSystem& system, AudioClipPtr clip, bool loop, float volumeScale);
  ~AudioVoice();
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  // Stops and takes another clip, keeping the OpenAL source: a source that plays one sound after another
  // makes no new voice for each.
  void Reuse(AudioClipPtr clip, bool loop, float volumeScale);
  void Play(float fromSeconds, const VoiceParams& params);
  void Stop();
  void SetPaused(bool paused);
  // The listener's pause, which does not change what the voice reports as playing.
  void SetListenerPaused(bool paused);
  void Apply(const VoiceParams& params);
  // Bookkeeping voices move on by `seconds` of real time (times the pitch).
  void Advance(double seconds);

  bool Playing() const;
  bool Paused() const { return state_ == State::Paused; }
  float Time() const;
  void SetTime(float seconds);
  void SetLoop(bool loop);
  const AudioClipPtr& Clip() const { return clip_; }
  float VolumeScale() const { return volumeScale_; }

 private:
  enum class State { Stopped, Playing, Paused };

  // Gives the source the clip's buffer, taking a source first if the voice has none; a clip with no buffer
  // leaves the voice to bookkeeping.
  void Load();
  void ReleaseSource();

  AudioSystem& system_;
  AudioClipPtr clip_;
  bool loop_;
  float volumeScale_;
  unsigned source_ = 0;
  State state_ = State::Stopped;
  double time_ = 0;
  float pitch_ = 1;
  bool listenerPaused_ = false;
};

}  // namespace engine
