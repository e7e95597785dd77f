#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

// The weapon in an enemy's hand: on the hand's weapon holder, whose children are the possible weapons,
// inactive until one is chosen at creation. Released, the weapon leaves the hand and falls on its own.
class EnemyRandomWeapon : public engine::Component {
 public:
  static constexpr const char* kWeaponTag = "Weapon";

  engine::Handle<engine::GameObject> weapon;
  bool release = false;

  void Awake() override;
  void ReleaseWeapon();

 private:
  std::vector<engine::Collider*> colliders_;
  std::unique_ptr<engine::Rigidbody> dropBody_;
};

}  // namespace game
