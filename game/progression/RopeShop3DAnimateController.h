#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// A piece of the shop's rope preview that bobs up and down for ever: the centre piece slowly, the others
// quickly. Dragging the preview pauses the centre piece's bobbing (by its animation id).
class RopeShop3DAnimateController : public engine::Component {
 public:
  static constexpr int kCenterBobId = 92;
  static constexpr int kBobId = 93;
  static constexpr float kRise = 0.2f;
  static constexpr float kCenterTime = 1;
  static constexpr float kTime = 0.225f;

  engine::Handle<engine::Rigidbody> rb;
  engine::Vec3 pos;
  bool Center = false;

  void Awake() override;
};

}  // namespace game
