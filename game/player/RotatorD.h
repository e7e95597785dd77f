#pragma once

#include "engine/core/Component.h"

namespace game {

// Spins its object about its own up axis after each frame's updates while `Rotate` is set; enabling it
// sets `Rotate` again. The rope head's spinner, stopped when the head lands on the ground.
class RotatorD : public engine::Component {
 public:
  float rotateSpeed = 720;  // degrees per second
  bool Rotate = true;

  void OnEnable() override { Rotate = true; }
  void LateUpdate() override;
};

}  // namespace game
