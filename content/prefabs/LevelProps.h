#pragma once

#include "content/levels/LevelFile.h"
#include "engine/core/GameObject.h"

namespace game {

// Builds the props of a level file: barrels with their debris and blast, loose boxes, weights on keys,
// balls, breakable poles, spinners, swayers and sound zones. Every prop is a child of the level's "Props"
// object and everything that moves has a rigid body, so that ropes, blasts and barrels can act on all of
// them.
class LevelProps {
 public:
  static constexpr float kProForce = 6000;
  static constexpr float kProRadius = 25;
  static constexpr float kProLift = 2;
  static constexpr float kBarrelMass = 8;
  static constexpr float kBallMass = 5;
  // The weight hangs this far below its key, from a joint at the key, and swings from it once shot.
  static constexpr float kWeightDrop = 1.5f;
  static constexpr float kWeightMass = 20;
  static constexpr float kWeightRelease = 90;
  // How fast the stripes of the weight's marker line run, in texture lengths per second.
  static constexpr float kMarkerScroll = 1.5f;
  // A swayer swings there and back in this many seconds, at the frame rate the game runs at.
  static constexpr float kSwayPeriod = 4;
  static constexpr float kFramesPerSecond = 60;

  static engine::GameObject* Build(const LevelProp& prop, engine::Transform* parent = nullptr);
  // Builds every prop of `level` under a new root object "Props" and returns it.
  static engine::GameObject* BuildAll(const LevelData& level);
};

}  // namespace game
