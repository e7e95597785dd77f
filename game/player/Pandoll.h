#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"

namespace game {

// A weight hanging on a key: shooting the key (tagged "PandollKey", a child of this object) lets the
// weight (the first child's rigid body) swing loose once. Until then a line marker scrolls its texture.
class Pandoll : public engine::Component {
 public:
  static constexpr int kReleaseClip = 17;

  // Scene data.
  float ForcePower = 10;
  engine::Handle<engine::GameObject> lineQuad;
  engine::Vec2 offset{0, 1};

  bool isActive = true;
  engine::Handle<engine::Rigidbody> rb;
  std::shared_ptr<engine::Material> material;
  bool _animate = true;

  void Awake() override;
  void Update() override;
  void Shot();
};

}  // namespace game
