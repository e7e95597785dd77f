#pragma once

#include "content/levels/LevelFile.h"
#include "engine/core/GameObject.h"

namespace game {

// Builds the props of a level file: barrels with their debris and blast, loose boxes, weights on keys,
// balls, breakable poles, spinners and sound zones.
class LevelProps {
 public:
  static constexpr float kProForce = 6000;
  static constexpr float kProRadius = 25;
  static constexpr float kProLift = 2;
  static constexpr float kWeightRelease = 10;

  static engine::GameObject* Build(const LevelProp& prop);
  static void BuildAll(const LevelData& level);
};

}  // namespace game
