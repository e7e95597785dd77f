#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class APRController;

// On each foot of an active ragdoll: a foot touching ground ends the airborne state after a jump.
class FeetContact : public engine::Component {
 public:
  engine::Handle<APRController> APR_Player;
  int _groundLayer = 0;  // layer mask

  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
