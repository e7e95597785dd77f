/*
 * Keeps one parent's frame at a time; the pointer Of returns aims into that cache, so a later Of
 * may overwrite it.
 */
#include "engine/core/ParentFrames.h"

namespace engine {

const Transform::Frame* ParentFrames::Of(const Transform& t) {
  const Transform* parent = t.Parent();
  if (!parent) return nullptr;
  if (parent != parent_) {
    frame_ = parent->WorldFrame();
    parent_ = parent;
  }
  return &frame_;
}

void ParentFrames::Placed(const Transform& t) {
  if (parent_ && parent_->IsChildOf(t)) parent_ = nullptr;
}

}  // namespace engine
