#pragma once

#include "engine/core/Component.h"

namespace game {

// Turns its object about its own down axis at a steady speed.
class RotateThis : public engine::Component {
 public:
  float rotateSpeed = 30;  // degrees per second

  void Update() override;
};

}  // namespace game
