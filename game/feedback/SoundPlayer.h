#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/feedback/KX_AudioClip.h"
#include "game/feedback/SoundEffects.h"

namespace game {

// A character's sound set, played by sound kind. Every play gets an audio source of its own, taken back
// when the sound ends and kept for a later play.
class SoundPlayer : public engine::Component {
 public:
  SoundEffects::Type type = SoundEffects::Type::Character;
  std::vector<KX_AudioClip> clips;
  std::vector<engine::Handle<engine::AudioSource>> audioSources;

  void Awake() override;
  void PlaySound(SoundEffects::SfxType type);
  void StopSound(SoundEffects::SfxType type);
  void PlayTest();

 private:
  engine::Routine FadeOut(engine::Handle<engine::AudioSource> source);
  engine::Routine PitchRamp(engine::Handle<engine::AudioSource> source, float startPitch, float endPitch);
  // Ends one play: it removes the source of that play even when a later play of the same kind has
  // taken the entry's records over, and clears the records only while they are still its own.
  engine::Routine DestroyAudioSource(size_t entry, engine::Handle<engine::AudioSource> source,
                                     engine::RoutineHandle fade, engine::RoutineHandle pitch);
  void RemoveSource(const engine::Handle<engine::AudioSource>& source);
  engine::AudioSource* NewSource();
  // A spare source (pitch back to normal) or a new one.
  engine::AudioSource* TakeSource();

  std::vector<engine::Handle<engine::AudioSource>> spareSources_;
};

}  // namespace game
