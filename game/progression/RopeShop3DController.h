#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Quat.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// A piece of the shop's rope preview that circles a centre, turning with its path: `orbitSpeed` degrees
// about its own up axis each physics step while ACTIVE.
class RopeShop3DController : public engine::Component {
 public:
  float orbitSpeed = 0;
  engine::Handle<engine::GameObject> centerOfOrbit;
  bool ACTIVE = false;
  engine::Handle<engine::Rigidbody> rb;
  engine::Quat q;

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game
