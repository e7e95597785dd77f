#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// A breakable pole: on its first frame each direct child becomes a kinematic, sleeping body of mass 4
// with a convex collider of its own mesh; the first DynamicAll lets them all fall.
class AutoPhysics : public engine::Component {
 public:
  static constexpr float kPartMass = 4;

  std::vector<engine::Handle<engine::Rigidbody>> rigidbodies;

  void Start() override;
  void DynamicAll();

 private:
  bool _dynamic = false;
};

}  // namespace game
