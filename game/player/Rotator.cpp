/*
 * Adds the curve's value at the accumulated time, multiplied by speed, to the current yaw each
 * frame, so the curve describes steps rather than angles.
 */
#include "game/player/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void Rotator::Update() {
  time += engine::Time::DeltaTime();
  const float a = curve.Evaluate(time);
  engine::Transform& t = GetTransform();
  t.SetEulerAngles({0, t.EulerAngles().y + a * speed, 0});
}

}  // namespace game
