#pragma once

namespace game {

// The game's physics layers, named in one place. "Water" is one of the engine's built-in layers.
class GameLayers {
 public:
  static constexpr int kWater = 4;
  static constexpr int kGround = 8;
  static constexpr int kShopStage = 9;
  static constexpr int kFinishEffect = 10;
  static constexpr int kEnemy = 11;
  static constexpr int kPlayer = 12;
  // Rope projectiles, which pass through each other.
  static constexpr int kProjectile = 13;
  // The enemies' player detectors: triggers inside the body that only the player can set off.
  static constexpr int kPlayerDetector = 14;
  // Weapons held in enemies' hands: only ropes touch them, so that they neither trip the walk nor catch
  // on the body that holds them.
  static constexpr int kHeldWeapon = 15;

  // Names the layers above and sets which of them ignore each other; calling it again changes nothing.
  static void Name();
  static int GroundMask() { return 1 << kGround; }
};

}  // namespace game
