#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// Each time it is enabled, shrinks its object away: 2.5 s later its scale goes to 0 over 0.5 s.
class Invisible : public engine::Component {
 public:
  static constexpr float kDelay = 2.5f;
  static constexpr float kShrinkTime = 0.5f;

  void OnEnable() override { StartRoutine(Shrink()); }

 private:
  engine::Routine Shrink();
};

}  // namespace game
