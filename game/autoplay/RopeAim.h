#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace game {

class RopeGun;

// Where to touch the screen so that a rope reaches a point. A touch turns the gun towards the point
// RopeGun::kAimDistance in front of the camera under the finger, and the rope leaves the muzzle along the
// gun's aim; the camera sits well behind and above the gun, so the touch that sends a rope through a
// target lies off the spot where the target shows, more so the farther the target is. The solution
// undoes that: it finds the aim whose rope line from the muzzle meets the target and the screen point
// whose aiming point lies on that line.
class RopeAim {
 public:
  struct Solution {
    engine::Vec2 screenPoint;  // pixels, origin bottom-left
    engine::Vec3 muzzle;       // where the rope will leave from
  };

  // Null when no touch can send the rope there: the target is behind the gun's aiming depth or the
  // point falls off the screen.
  static std::optional<Solution> Solve(const engine::Camera& camera, const RopeGun& gun, engine::Vec3 target);

  // Seconds a rope takes over `distance` from rest, speeding up by `acceleration` each physics step.
  static float FlightTime(float distance, float acceleration);
};

}  // namespace game
