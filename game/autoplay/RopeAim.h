#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace game {

class RopeGun;

// Where to touch the screen so that a rope reaches a point. A touch turns the gun towards what the finger
// is on (RopeGun::AimPoint), and the rope leaves the muzzle, which sits off the gun's pivot, along the
// recoil part's axis; the solution finds the aim whose rope line meets the target and the screen point
// that aims the gun that way.
class RopeAim {
 public:
  struct Solution {
    engine::Vec2 screenPoint;  // pixels, origin bottom-left
    engine::Vec3 muzzle;       // where the rope will leave from
  };

  // Null when no touch can send the rope there: the point falls off the screen, or no touch near it
  // lines the rope up with it (the finger would be on something in front of it or on the background).
  static std::optional<Solution> Solve(const engine::Camera& camera, const RopeGun& gun, engine::Vec3 target);

  // Seconds a rope takes over `distance` from rest, speeding up by `acceleration` each physics step.
  static float FlightTime(float distance, float acceleration);
};

}  // namespace game
