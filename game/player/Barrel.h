#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"

namespace game {

// An explosive barrel (tagged "Burrel"). Set off by a rope, a blast or another barrel, it sets off every
// barrel within 25 units first, shows its explosion, switches its debris (which carries the blast) on
// and disappears.
class Barrel : public engine::Component {
 public:
  static constexpr const char* Burrel = "Burrel";
  static constexpr float kChainRadius = 25;
  static constexpr float kStartTestDelay = 0.3f;

  // Scene data.
  engine::Handle<engine::GameObject> destractiveBurrel;
  bool pro = false;
  bool onStartTest = false;

  engine::Handle<engine::Collider> _collider;

  void Start() override;
  void Hit();

 private:
  engine::Routine StartTest();

  bool exploded_ = false;
};

}  // namespace game
