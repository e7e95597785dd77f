#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/feedback/SoundEffects.h"

namespace game {

// One sound kind of a SoundPlayer: its alternative clips, fade-out and pitch ramp, and what its most
// recent play left running.
struct KX_AudioClip {
  SoundEffects::SfxType type = SoundEffects::SfxType::Jump;
  std::vector<engine::AudioClipPtr> audioClips;
  bool hasFadeOut = false;
  float startPitch = 1;
  float endPitch = 1;
  engine::Handle<engine::AudioSource> source;
  engine::RoutineHandle fadeOutRoutine;
  engine::RoutineHandle pitchRoutine;
  engine::RoutineHandle destroyAudioSourceRoutine;
};

}  // namespace game
