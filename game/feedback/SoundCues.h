#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/feedback/SoundEffects.h"
#include "game/feedback/SoundPlayer.h"

namespace game {

// Scene events for characters without an animator: each cue watches one moment of its character (a
// leap, a fall, a stun, as the builder reads it) and plays its sound kind on `player` when that moment
// begins; a moment already under way on the first frame plays nothing. Which moments play which kind is
// scene data.
class SoundCues : public engine::Component {
 public:
  struct Cue {
    std::function<bool()> when;
    SoundEffects::SfxType kind = SoundEffects::SfxType::Jump;
    bool was = false;
  };

  engine::Handle<SoundPlayer> player;
  std::vector<Cue> cues;

  void LateUpdate() override;

 private:
  bool watching_ = false;
};

}  // namespace game
