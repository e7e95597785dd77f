#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// Turns its object about its own up axis at a steady speed.
class StaticRotate : public engine::Component {
 public:
  uint8_t speed = 30;  // degrees per second

  void Update() override;
};

}  // namespace game
