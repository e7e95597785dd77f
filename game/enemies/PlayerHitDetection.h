#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class Enemy;

// On a trigger inside an enemy: a live enemy reaching the player loses the level, and the detector's
// holder goes away with it.
class PlayerHitDetection : public engine::Component {
 public:
  static constexpr const char* _playerTag = "Player";

  engine::Handle<Enemy> _myEnemy;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
