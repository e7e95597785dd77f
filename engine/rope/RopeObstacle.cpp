/*
 * Freezes a collider's pose and size into a world-space shape, then resolves particle spheres
 * against that copy. The shape chosen at conversion decides which fields are filled, and the
 * push-out reads just those. Spheres and capsules share one path, since a capsule is reduced to
 * the point of its segment nearest the particle. Later movement of the collider is not seen until
 * it is converted again.
 */
#include "engine/rope/RopeObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

Vec3 Abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

std::optional<RopeObstacle> RopeObstacle::FromCollider(const Collider& collider) {
  const Transform& t = collider.GetGameObject().GetTransform();
  const Vec3 scale = Abs(t.LossyScale());
  RopeObstacle o;
  o.friction_ = collider.Friction();
  o.center_ = t.TransformPoint(collider.Center());
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    o.kind_ = Kind::Box;
    const Quat rotation = t.Rotation();
    o.axes_[0] = rotation * Vec3::Right();
    o.axes_[1] = rotation * Vec3::Up();
    o.axes_[2] = rotation * Vec3::Forward();
    o.halfExtents_ = Vec3::Scale(box->Size(), scale) * 0.5f;
    return o;
  }
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    o.kind_ = Kind::Sphere;
    o.radius_ = sphere->Radius() * std::max({scale.x, scale.y, scale.z});
    return o;
  }
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    // Sized as the physics layer sizes it: the height includes both caps.
    const int axis = capsule->Direction();
    o.kind_ = Kind::Capsule;
    o.radius_ = capsule->Radius() * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // The caps are taken off the height: height 2 and radius 0.5 at scale 1 leave 0.5 on either
    // side of the centre. A capsule shorter than its caps gives 0 and acts as a sphere.
    const float half = std::max(0.0f, capsule->Height() * scale[axis] * 0.5f - o.radius_);
    Vec3 local;
    local[axis] = 1;
    const Vec3 along = t.Rotation() * local * half;
    o.axisEnd_ = o.center_ + along;
    o.center_ = o.center_ - along;
    return o;
  }
  return std::nullopt;
}

Vec3 RopeObstacle::ToWorld(Vec3 local) const {
  return axes_[0] * local.x + axes_[1] * local.y + axes_[2] * local.z;
}

float RopeObstacle::PushOut(Vec3& point, float radius, Vec3& normal) const {
  if (kind_ == Kind::Box) {
    const Vec3 d = point - center_;
    const Vec3 local{Vec3::Dot(d, axes_[0]), Vec3::Dot(d, axes_[1]), Vec3::Dot(d, axes_[2])};
    // Clamping gives the box point nearest the centre; whatever remains lies outside. With half
    // extent 1, radius 0.05 and local x 1.02, the distance is 0.02 and the push 0.03.
    const Vec3 clamped = Vec3::Max(Vec3::Min(local, halfExtents_), -halfExtents_);
    const Vec3 outside = local - clamped;
    const float distance = outside.Magnitude();
    if (distance > 1e-6f) {
      if (distance >= radius) return 0;
      normal = ToWorld(outside / distance);
      point += normal * (radius - distance);
      return radius - distance;
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    float best = halfExtents_.x - std::fabs(local.x);
    for (int i = 1; i < 3; ++i) {
      const float gap = halfExtents_[i] - std::fabs(local[i]);
      if (gap < best) best = gap, axis = i;
    }
    normal = local[axis] < 0 ? -axes_[axis] : axes_[axis];
    // The push covers the gap to the face plus the radius, so the whole sphere ends outside: a gap
    // of 0.1 and radius 0.05 move it 0.15.
    point += normal * (best + radius);
    return best + radius;
  }
  Vec3 nearest = center_;
  if (kind_ == Kind::Capsule) {
    const Vec3 ab = axisEnd_ - center_;
    const float lengthSq = ab.SqrMagnitude();
    // A segment of almost no length would divide by zero, so its start is used.
    const float s = lengthSq > 1e-12f ? std::clamp(Vec3::Dot(point - center_, ab) / lengthSq, 0.0f, 1.0f) : 0;
    nearest = center_ + ab * s;
  }
  const Vec3 offset = point - nearest;
  const float distance = offset.Magnitude();
  const float reach = radius_ + radius;
  if (distance >= reach) return 0;
  // A centre on the segment gives no direction to normalise, so up is chosen.
  normal = distance > 1e-6f ? offset / distance : Vec3::Up();
  point = nearest + normal * reach;
  return reach - distance;
}

}  // namespace engine
