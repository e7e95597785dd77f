#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"

namespace game {

// Sways its object's yaw by a curve over time; the object stays upright (pitch and roll are dropped).
class Rotator : public engine::Component {
 public:
  engine::AnimationCurve curve;
  float speed = 1;
  float time = 0;

  void Update() override;
};

}  // namespace game
