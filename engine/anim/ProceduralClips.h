#pragma once

#include "engine/anim/AnimationClip.h"

namespace engine {

// Ready-made clips for characters built from primitives. A humanoid has children named Body (the torso,
// pivot at the hips), Head, ArmL and ArmR (pivots at the shoulders, hanging down) and LegL and LegR
// (pivots at the hips), anywhere below the animated object; a gift box has a child named Lid.
class ProceduralClips {
 public:
  static AnimationClipPtr Idle();
  // Looking around.
  static AnimationClipPtr Idle2();
  // Running at `speed` units per second along the character's facing (as root motion).
  static AnimationClipPtr Run(float speed);
  // Cowering with the arms over the head, shaking.
  static AnimationClipPtr Terrified();
  // One overhead blow with the right arm.
  static AnimationClipPtr Attack();
  // Jumping with both arms up.
  static AnimationClipPtr Celebrate();
  // Pumping a fist in the air, the other hand on the hip.
  static AnimationClipPtr Cheer();
  // A roar with the head thrown back and the arms spread, then pointing ahead twice: "go, go!".
  static AnimationClipPtr GoGo();
  // Four different dances, variant 1 to 4 (other values wrap).
  static AnimationClipPtr Dance(int variant);
  // The lid flies up and tips back while the box squashes and springs.
  static AnimationClipPtr GiftBoxOpen();
};

}  // namespace engine
