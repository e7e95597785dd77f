#pragma once

#include "engine/core/Component.h"

namespace game {

// The scream of an enemy falling into water: its audio source plays by itself when the copy is made;
// Init sets the voice's pitch and fades it out, after which the object removes itself.
class FallingSoundCube : public engine::Component {
 public:
  static constexpr float kFadeTime = 3;

  void Init(bool boss);
};

}  // namespace game
