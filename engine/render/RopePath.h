#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A polyline through rope points, with frames that turn as little as possible from one point to the
// next (parallel transport), so a tube or a row of links along it does not twist on its own.
class RopePath {
 public:
  struct Frame {
    Vec3 position;
    Vec3 tangent;
    Vec3 normal;  // perpendicular to the tangent
  };

  // Points closer than a hair to the previous one are dropped.
  explicit RopePath(const std::vector<Vec3>& points);

  float Length() const { return lengths_.empty() ? 0 : lengths_.back(); }
  bool Empty() const { return frames_.size() < 2; }
  // The frame at every kept point.
  const std::vector<Frame>& Frames() const { return frames_; }
  // The frame `distance` along the rope from its first point (clamped to the ends).
  Frame At(float distance) const;

 private:
  std::vector<Frame> frames_;
  std::vector<float> lengths_;  // distance along the rope to each point
};

}  // namespace engine
