/*
 * Plays sounds through voices: one kept voice for the source's own clip and a new one for each
 * one-shot. Setters mostly store values, which reach the voices through Params when a sound starts
 * and again at each Sync, so a change is heard at the next sync. Awake has to run first, since
 * without the audio system no voice can be made. The system then calls Sync and Advance on the
 * source each frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, 0.01f, 4.0f);
}

// Passed on at once because Params does not carry the loop flag, so Sync would not deliver it.
void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) voice_->SetLoop(loop);
}

// Minimum first, as the maximum is checked against the stored value: (10, 5) becomes 10 and 10.
void AudioSource::SetDistances(float minDistance, float maxDistance) {
  minDistance_ = std::max(minDistance, 0.0f);
  maxDistance_ = std::max(maxDistance, minDistance_);
}

// Prepare does nothing while system_ is null, so it has to come last.
void AudioSource::Awake() {
  system_ = &AudioSystem::Get();
  system_->Register(*this);
  Prepare();
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Play() {
  if (!clip_ || !IsActiveAndEnabled() || !system_) return;
  // The voice is kept from play to play: playing again what it holds restarts it, another clip is loaded
  // into it, so that a sound started over and over (a gun's shot, an enemy's cries) takes no new voice.
  if (!voice_)
    voice_ = std::make_unique<AudioVoice>(*system_, clip_, loop_, 1.0f);
  else if (voice_->Clip() == clip_ && voice_->VolumeScale() == 1.0f)
    voice_->Stop();
  else
    voice_->Reuse(clip_, loop_, 1.0f);
  voice_->Play(startTime_, Params(1));
  // A time set before playing counts for one play only.
  startTime_ = 0;
}

void AudioSource::Prepare() {
  if (clip_ && system_ && !voice_) voice_ = std::make_unique<AudioVoice>(*system_, clip_, loop_, 1.0f);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip || !IsActiveAndEnabled() || !system_) return;
  // One-shots do not loop, so they come to an end and Sync can drop them.
  auto voice = std::make_unique<AudioVoice>(*system_, std::move(clip), false, std::max(volumeScale, 0.0f));
  voice->Play(0, Params(voice->VolumeScale()));
  oneShots_.push_back(std::move(voice));
}

void AudioSource::Stop() {
  // The voice stays for the next play.
  if (voice_) voice_->Stop();
  // Unlike the main voice, one-shot voices are destroyed here.
  oneShots_.clear();
  startTime_ = 0;
}

void AudioSource::Pause() {
  if (voice_) voice_->SetPaused(true);
  for (auto& v : oneShots_) v->SetPaused(true);
}

void AudioSource::UnPause() {
  if (voice_) voice_->SetPaused(false);
  for (auto& v : oneShots_) v->SetPaused(false);
}

bool AudioSource::IsPlaying() const {
  return voice_ && voice_->Playing();
}

int AudioSource::PlayingOneShots() const {
  return static_cast<int>(
      std::count_if(oneShots_.begin(), oneShots_.end(), [](auto& v) { return v->Playing(); }));
}

float AudioSource::Time() const {
  return voice_ ? voice_->Time() : startTime_;
}

// With nothing playing or paused, the time is kept for the next Play.
void AudioSource::SetTime(float seconds) {
  if (voice_ && (voice_->Playing() || voice_->Paused()))
    voice_->SetTime(seconds);
  else
    startTime_ = std::max(seconds, 0.0f);
}

float AudioSource::Attenuation(AudioRolloff rolloff, float distance, float minDistance, float maxDistance) {
  // The formulas of OpenAL's clamped distance models with a roll-off factor of 1, which the voices use.
  float d = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
  if (rolloff == AudioRolloff::Linear) {
    if (maxDistance <= minDistance) return 1;
    return 1 - (d - minDistance) / (maxDistance - minDistance);
  }
  return d <= 0 ? 1 : minDistance / d;
}

// Covers the clip started with Play, not the one-shots. IsPlaying is tested first because it also
// makes sure there is a voice.
float AudioSource::AudibleGain() const {
  if (!IsPlaying() || voice_->Paused() || !system_ || system_->ListenerPaused()) return 0;
  float gain = volume_ * system_->OutputGain();
  if (spatial_ && voice_->Clip()->Channels() == 1)
    gain *= Attenuation(rolloff_, Vec3::Distance(GetTransform().Position(), system_->ListenerPosition()),
                        minDistance_, maxDistance_);
  return gain;
}

VoiceParams AudioSource::Params(float volumeScale) const {
  return {volume_ * volumeScale, pitch_,       spatial_, GetTransform().Position(),
          minDistance_,          maxDistance_, rolloff_};
}

void AudioSource::Sync() {
  // A paused one-shot is kept, so that UnPause still finds it.
  std::erase_if(oneShots_, [](auto& v) { return !v->Playing() && !v->Paused(); });
  if (voice_) voice_->Apply(Params(1));
  for (auto& v : oneShots_) v->Apply(Params(v->VolumeScale()));
}

void AudioSource::Advance(double seconds) {
  if (voice_) voice_->Advance(seconds);
  for (auto& v : oneShots_) v->Advance(seconds);
}

void AudioSource::SetListenerPaused(bool paused) {
  if (voice_) voice_->SetListenerPaused(paused);
  for (auto& v : oneShots_) v->SetListenerPaused(paused);
}

}  // namespace engine
