#pragma once

#include "engine/core/Component.h"

namespace game {

// Switches the game between quarter speed and normal speed.
class SlowmoToggler : public engine::Component {
 public:
  static constexpr float kSlowmo = 0.25f;

  void Slowmo(bool slowmo);
};

}  // namespace game
