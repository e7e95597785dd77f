#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// Removes its object 2 s after its first frame.
class AutoDestroy : public engine::Component {
 public:
  static constexpr float kLife = 2;

  void Start() override { StartRoutine(Remove()); }

 private:
  engine::Routine Remove();
};

}  // namespace game
