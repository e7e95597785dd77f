/*
 * Plays one-shot sounds by kind on pooled audio sources. A play takes a spare source or adds a new
 * one, gives it a random clip of the matching entry, and starts a routine that waits out the clip
 * and takes the source back, with a fade and a pitch ramp beside it where the entry asks for them.
 * The entry records its latest play, so stopping a kind reaches that play while an earlier,
 * overlapping one runs on to its own end. Both endings go through RemoveSource, which moves the
 * source from the playing list to the spares.
 */
#include "game/feedback/SoundPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

using engine::AudioSource;
using engine::Handle;
using engine::RoutineHandle;

namespace {
constexpr float kFadeOutSeconds = 3;
constexpr int kPitchSteps = 100;
constexpr float kEndMargin = 0.1f;
// Sources made ready when the player wakes; more are made when more sounds play at once.
constexpr size_t kReadySources = 2;
}  // namespace

void SoundPlayer::Awake() {
  audioSources.clear();
  audioSources.reserve(kReadySources);
  spareSources_.reserve(kReadySources);
  // Sources with their voices made now, for the first plays: a sound started in play takes no memory.
  const auto first =
      std::find_if(clips.begin(), clips.end(), [](const KX_AudioClip& c) { return !c.audioClips.empty(); });
  // With no clip in any entry there is nothing to prepare a voice with, so the pool starts empty
  // and TakeSource makes sources on demand.
  if (first == clips.end()) return;
  for (size_t k = 0; k < kReadySources; ++k) {
    AudioSource* source = NewSource();
    source->SetClip(first->audioClips.front());
    source->Prepare();
    spareSources_.emplace_back(source);
  }
}

AudioSource* SoundPlayer::NewSource() {
  AudioSource* source = GetGameObject().AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  return source;
}

AudioSource* SoundPlayer::TakeSource() {
  // The source returned last is tried first. A handle whose source is gone gives null and is
  // dropped, so the loop ends at a live spare or an empty list.
  while (!spareSources_.empty()) {
    Handle<AudioSource> spare = spareSources_.back();
    spareSources_.pop_back();
    if (AudioSource* source = spare.Get()) {
      source->SetPitch(1);
      return source;
    }
  }
  return NewSource();
}

void SoundPlayer::PlaySound(SoundEffects::SfxType kind) {
  auto it =
      std::find_if(clips.begin(), clips.end(), [kind](const KX_AudioClip& c) { return c.type == kind; });
  if (it == clips.end() || it->audioClips.empty()) return;
  KX_AudioClip& entry = *it;
  AudioSource* source = TakeSource();
  int pick = engine::Random::Global().Range(0, static_cast<int>(entry.audioClips.size()));
  source->SetClip(entry.audioClips[static_cast<size_t>(pick)]);
  // A reused source may come back from a fade with its volume at or near zero.
  source->SetVolume(1);
  source->Play();
  entry.source = source;
  audioSources.push_back(source);
  entry.fadeOutRoutine = entry.hasFadeOut ? StartRoutine(FadeOut(source)) : RoutineHandle{};
  entry.pitchRoutine = entry.startPitch - entry.endPitch != 0
                           ? StartRoutine(PitchRamp(source, entry.startPitch, entry.endPitch))
                           : RoutineHandle{};
  // Started last, because it takes the handles of the other two routines by value and stops them
  // when the play ends.
  entry.destroyAudioSourceRoutine = StartRoutine(DestroyAudioSource(
      static_cast<size_t>(it - clips.begin()), source, entry.fadeOutRoutine, entry.pitchRoutine));
}

void SoundPlayer::StopSound(SoundEffects::SfxType kind) {
  for (KX_AudioClip& entry : clips) {
    if (entry.type != kind) continue;
    // The ending routine must be stopped before the source is given back: if it ran later it would
    // put the same source among the spares a second time, and two sounds could then share it.
    for (RoutineHandle* r : {&entry.fadeOutRoutine, &entry.pitchRoutine, &entry.destroyAudioSourceRoutine}) {
      if (*r) StopRoutine(*r);
      *r = {};
    }
    if (AudioSource* source = entry.source.Get()) {
      source->Stop();
      RemoveSource(entry.source);
      entry.source = nullptr;
    }
  }
}

void SoundPlayer::PlayTest() {
  PlaySound(SoundEffects::SfxType::Attack);
}

engine::Routine SoundPlayer::FadeOut(Handle<AudioSource> source) {
  while (source && source->Volume() > 0) {
    // A volume of 1 reaches zero in three seconds whatever the frame rate: a frame of 0.03 seconds
    // takes off 0.01.
    source->SetVolume(source->Volume() - engine::Time::DeltaTime() / kFadeOutSeconds);
    co_await engine::NextFrame();
  }
}

engine::Routine SoundPlayer::PitchRamp(Handle<AudioSource> source, float startPitch, float endPitch) {
  if (!source) co_return;
  source->SetPitch(startPitch);
  float pitch = startPitch;
  // The ramp moves once a frame, so it lasts about 100 frames: from 1 to 1.5 each frame adds
  // 0.005.
  const float step = std::fabs(startPitch - endPitch) / kPitchSteps;
  while (source && pitch != endPitch) {
    // Clamping makes the last step land exactly on endPitch; without it, rounding could carry the
    // pitch past the end and the loop's exact comparison would not stop.
    pitch = pitch > endPitch ? std::max(pitch - step, endPitch) : std::min(pitch + step, endPitch);
    source->SetPitch(pitch);
    co_await engine::NextFrame();
  }
}

engine::Routine SoundPlayer::DestroyAudioSource(size_t entryIndex, Handle<AudioSource> source,
                                                RoutineHandle fade, RoutineHandle pitch) {
  const float length = source && source->Clip() ? source->Clip()->Length() : 0;
  co_await engine::WaitForSeconds(length + kEndMargin);
  // The source lives on as a spare, so its handle stays valid: a fade or ramp left running would
  // go on changing the next sound played on it.
  if (fade) StopRoutine(fade);
  if (pitch) StopRoutine(pitch);
  if (entryIndex < clips.size() && clips[entryIndex].source == source) {
    KX_AudioClip& entry = clips[entryIndex];
    entry.fadeOutRoutine = entry.pitchRoutine = entry.destroyAudioSourceRoutine = {};
    entry.source = nullptr;
  }
  if (source) RemoveSource(source);
}

void SoundPlayer::RemoveSource(const Handle<AudioSource>& source) {
  audioSources.erase(std::remove(audioSources.begin(), audioSources.end(), source), audioSources.end());
  // Kept for a later play, voice and all, rather than destroyed.
  if (source) spareSources_.push_back(source);
}

}  // namespace game
