#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Collider;

// A collider's shape in world space, as a rope particle sees it during one physics step. Boxes, spheres
// and capsules are supported; other shapes are no obstacle.
class RopeObstacle {
 public:
  // The obstacle of `collider` at its object's current pose, or nothing for an unsupported shape.
  static std::optional<RopeObstacle> FromCollider(const Collider& collider);

  // Pushes a sphere of `radius` at `point` out of the shape. Returns the depth it was pushed by (0 when it
  // did not touch) and the push direction in `normal`.
  float PushOut(Vec3& point, float radius, Vec3& normal) const;

  float Friction() const { return friction_; }

 private:
  enum class Kind { Box, Sphere, Capsule };

  // A box-frame direction in world space.
  Vec3 ToWorld(Vec3 local) const;

  Kind kind_ = Kind::Sphere;
  Vec3 center_;       // box and sphere centre; capsule segment start
  Vec3 axisEnd_;      // capsule segment end
  Vec3 axes_[3];      // box axes in world space
  Vec3 halfExtents_;  // box
  float radius_ = 0;  // sphere and capsule
  float friction_ = 0;
};

}  // namespace engine
