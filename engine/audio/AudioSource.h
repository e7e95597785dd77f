#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// Plays clips from its object. 2D sources sound the same wherever they are; 3D sources follow their
// object and fall off with the distance to the listener between the minimum and maximum distance.
// Playback runs in real time (a paused listener stops it); disabling the source stops it.
class AudioSource : public Component {
 public:
  const AudioClipPtr& Clip() const { return clip_; }
  // Takes effect at the next Play; the sound playing now plays on.
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  // Playback speed (and pitch); clamped to 0.01..4, the range OpenAL Soft mixes.
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  // Plays the clip whenever the source becomes enabled on an active object.
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool Spatial() const { return spatial_; }
  void SetSpatial(bool spatial) { spatial_ = spatial; }
  float MinDistance() const { return minDistance_; }
  float MaxDistance() const { return maxDistance_; }
  // Sets both distances of the 3D fall-off; the maximum is kept at or beyond the minimum.
  void SetDistances(float minDistance, float maxDistance);
  AudioRolloff Rolloff() const { return rolloff_; }
  void SetRolloff(AudioRolloff rolloff) { rolloff_ = rolloff; }

  // Plays the clip from the start (or from the time set with SetTime), cutting off what this source
  // played before. Nothing happens without a clip or on an inactive object.
  void Play();
  // Loads the clip into the source's voice ahead of its first Play (a source with a clip does so when it
  // wakes), so that plays make no voice in play.
  void Prepare();
  // Plays `clip` over whatever else sounds, at Volume() × volumeScale, with this source's 3D settings.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // The clip started with Play sounds (a paused listener does not change this; Pause does).
  bool IsPlaying() const;
  int PlayingOneShots() const;
  // Seconds into the clip started with Play; 0 when nothing plays.
  float Time() const;
  void SetTime(float seconds);

  // Volume factor of the distance fall-off at `distance`.
  static float Attenuation(AudioRolloff rolloff, float distance, float minDistance, float maxDistance);
  // The gain the listener hears the clip at now: volume, 3D fall-off and the listener's volume; 0 when it
  // does not play or the listener is paused.
  float AudibleGain() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // For the audio module: pushes position and settings to the voices, drops finished one-shots.
  void Sync();
  void Advance(double seconds);
  void SetListenerPaused(bool paused);

 private:
  VoiceParams Params(float volumeScale) const;

  AudioSystem* system_ = nullptr;
  AudioClipPtr clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool spatial_ = false;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  AudioRolloff rolloff_ = AudioRolloff::Logarithmic;
  float startTime_ = 0;
  std::unique_ptr<AudioVoice> voice_;
  std::vector<std::unique_ptr<AudioVoice>> oneShots_;
};

}  // namespace engine
