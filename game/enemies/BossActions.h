#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace game {

class APRController;

// On the boss only: two seconds in, it watches the player and leaps once when the player comes within
// `maxDistanceToJump` of `myObject`, unless the level is already lost. The leap takes the controller's
// whole jump: its take-off is driven each physics step until the boss is airborne, and it lands on its
// feet (a single call of the jump would only tug at the root of so heavy a body).
class BossActions : public engine::Component {
 public:
  static constexpr float kWatchDelay = 2;

  engine::Handle<APRController> _apr;
  engine::Handle<engine::GameObject> _player;
  engine::Handle<engine::GameObject> myObject;
  float maxDistanceToJump = 0;
  bool jump = false;
  bool _active = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void SetPlayer();

 private:
  engine::Routine StartWatch();
};

}  // namespace game
