#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game {

class PlayerManager;

// The fourteen player objects, one per gun id: the same chunky hero holding that gun's model, with the
// route walker on the player object and the rope gun on its first child. The gun's child layout is what
// the rope gun reads: child 0 the recoil part (the visible gun), whose child 0's child 0 is the muzzle.
class PlayerRigs {
 public:
  static constexpr int kCount = 14;
  // Height of the gun above the player's feet, how far the camera sits behind and above, and the point
  // ahead of the player it looks at: the player stands low on the screen with the way ahead above.
  static constexpr float kGunHeight = 1.42f;
  static constexpr engine::Vec3 kCameraOffset{1.0f, 4.4f, -6.2f};
  static constexpr engine::Vec3 kCameraLookAhead{0, 0.3f, 6};

  struct Links {
    engine::GameObject* wayPointParent = nullptr;
    engine::GameObject* enemyParent = nullptr;
    engine::Vec3 start;      // where the players stand before play
    float startHeading = 0;  // degrees about Y
  };

  // Gun `gunId`'s model on `object`: its rear grip at the object's origin and the barrel along +Z. Returns
  // the muzzle's local position. std::out_of_range for an id outside 0..13.
  static engine::Vec3 BuildGunModel(int gunId, engine::GameObject& object);
  // The model of gun `gunId` alone (0..13; std::out_of_range otherwise), its grip at the object's origin
  // and its barrel along +Z: for showing a gun off the player.
  static engine::GameObject* BuildGun(int gunId, engine::Transform* parent);
  // One inactive player object for gun `gunId` (0..13; std::out_of_range otherwise).
  static engine::GameObject* BuildPlayer(int gunId, const Links& links, engine::Transform* parent);
  // The inventory object "Players" with the fourteen players under it in gun order, and the gameplay
  // virtual camera that follows the active one.
  static PlayerManager* Build(const Links& links);
};

}  // namespace game
