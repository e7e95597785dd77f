/*
 * Rebuilds the rotation from the parent's forward vector with its vertical part removed.
 */
#include "game/player/KeepUpright.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

void KeepUpright::LateUpdate() {
  engine::Transform& t = GetTransform();
  const engine::Transform* parent = t.Parent();
  const engine::Vec3 ahead = parent ? parent->Forward() : t.Forward();
  // Looking straight up or down leaves no heading, so the current rotation stays.
  if (std::abs(ahead.x) + std::abs(ahead.z) < 1e-5f) return;
  t.SetRotation(engine::Quat::LookRotation({ahead.x, 0, ahead.z}));
}

}  // namespace game
