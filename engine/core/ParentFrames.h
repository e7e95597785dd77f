#pragma once

#include "engine/core/Transform.h"

namespace engine {

// The parent's world frame for a pass over many objects, most of them siblings (the parts of one figure):
// worked out once per parent instead of once per object. The pass reports each object it places, which
// drops the frame kept if that object is the parent or one of its ancestors.
class ParentFrames {
 public:
  // The current frame of t's parent, null for a root.
  const Transform::Frame* Of(const Transform& t);
  void Placed(const Transform& t);

 private:
  const Transform* parent_ = nullptr;
  Transform::Frame frame_;
};

}  // namespace engine
