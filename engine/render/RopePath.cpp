/*
 * Turns points into frames and running distances, stored in two vectors that share an index. The
 * constructor carries one normal forward from point to point, and At finds a segment by binary
 * search over the distances and blends the frames at its ends. With fewer than two kept points
 * both vectors stay empty and At returns a default frame.
 */
#include "engine/render/RopePath.h"

#include <algorithm>
#include <cmath>

namespace engine {

RopePath::RopePath(const std::vector<Vec3>& points) {
  std::vector<Vec3> kept;
  for (Vec3 p : points)
    if (kept.empty() || Vec3::Distance(kept.back(), p) > 1e-4f) kept.push_back(p);
  if (kept.size() < 2) return;
  float along = 0;
  Vec3 normal;
  for (size_t i = 0; i < kept.size(); ++i) {
    Vec3 back = i > 0 ? kept[i] - kept[i - 1] : Vec3::Zero();
    Vec3 ahead = i + 1 < kept.size() ? kept[i + 1] - kept[i] : Vec3::Zero();
    Vec3 tangent = (back.Normalized() + ahead.Normalized()).Normalized();
    // Where the rope folds straight back, the two directions cancel out, so the outgoing one is
    // used alone.
    if (tangent.SqrMagnitude() < 0.5f) tangent = (ahead.SqrMagnitude() > 0 ? ahead : back).Normalized();
    if (i == 0) {
      // Up is no help for a nearly vertical tangent, since the cross product would almost vanish.
      Vec3 side = std::abs(tangent.y) < 0.9f ? Vec3::Up() : Vec3::Right();
      normal = Vec3::Cross(tangent, side).Normalized();
    } else {
      along += back.Magnitude();
      normal = Vec3::ProjectOnPlane(normal, tangent).Normalized();
      if (normal.SqrMagnitude() < 0.5f) normal = Vec3::Cross(tangent, Vec3::Right()).Normalized();
    }
    frames_.push_back({kept[i], tangent, normal});
    lengths_.push_back(along);
  }
}

RopePath::Frame RopePath::At(float distance) const {
  if (frames_.empty()) return {};
  distance = std::clamp(distance, 0.0f, Length());
  // First point strictly beyond the distance: with lengths {0, 2, 5}, distance 3 gives i = 2 and t
  // = 1/3, while 5 gives i = 3, the last frame.
  size_t i = std::upper_bound(lengths_.begin(), lengths_.end(), distance) - lengths_.begin();
  if (i == 0) return frames_.front();
  if (i >= frames_.size()) return frames_.back();
  const Frame& a = frames_[i - 1];
  const Frame& b = frames_[i];
  float span = lengths_[i] - lengths_[i - 1];
  float t = span > 0 ? (distance - lengths_[i - 1]) / span : 0;
  Vec3 tangent = (b.position - a.position).Normalized();
  Vec3 normal = Vec3::ProjectOnPlane(Vec3::Lerp(a.normal, b.normal, t), tangent).Normalized();
  return {Vec3::Lerp(a.position, b.position, t), tangent, normal};
}

}  // namespace engine
