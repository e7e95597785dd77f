#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// A camera placement that drives the main camera after each frame's updates: it sits at its follow
// target plus a follow offset given in the target's frame, and turns to look at its look-at target.
// Targets and offset may change (or be tweened) at any time. With several virtual cameras the enabled
// one with the highest priority drives (the most recently enabled among equals).
class VirtualCamera : public Component {
 public:
  enum class Binding {
    TargetYaw,    // the offset turns with the target's heading only, so the camera stays level
    TargetFrame,  // the offset turns with the target's whole rotation
    World,        // the offset is in world axes
  };

  // Null when unset or when the target's object is gone.
  Transform* Follow() const { return follow_ ? &follow_->GetTransform() : nullptr; }
  void SetFollow(Transform* target) { follow_ = target ? &target->GetGameObject() : nullptr; }
  Transform* LookAt() const { return lookAt_ ? &lookAt_->GetTransform() : nullptr; }
  void SetLookAt(Transform* target) { lookAt_ = target ? &target->GetGameObject() : nullptr; }
  Vec3 FollowOffset() const { return offset_; }
  void SetFollowOffset(Vec3 offset) { offset_ = offset; }
  // The point looked at, relative to the look-at target in the same frame as the follow offset: a point
  // ahead of a walking figure frames the way in front of it rather than its feet.
  Vec3 LookAtOffset() const { return lookAtOffset_; }
  void SetLookAtOffset(Vec3 offset) { lookAtOffset_ = offset; }
  Binding GetBinding() const { return binding_; }
  void SetBinding(Binding b) { binding_ = b; }
  // Seconds for the camera to close most of the gap to where it should be; 0 snaps at once.
  float Damping() const { return damping_; }
  void SetDamping(float seconds) { damping_ = seconds; }
  int Priority() const { return priority_; }
  void SetPriority(int p) { priority_ = p; }

  // Where the camera should be and how it should face now, from the targets alone.
  Vec3 DesiredPosition() const;
  Quat DesiredRotation(Vec3 from) const;
  bool IsLive() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // The frame the offsets are given in, for a target.
  Quat BindingFrame(const Transform& target) const;

  // Targets are kept through their objects, whose handles tell when they are gone.
  Handle<GameObject> follow_;
  Handle<GameObject> lookAt_;
  Vec3 offset_{0, 4, -8};
  Vec3 lookAtOffset_;
  Binding binding_ = Binding::TargetYaw;
  float damping_ = 0;
  int priority_ = 10;
  bool snapped_ = false;  // the first placement after enabling is never smoothed
};

}  // namespace engine
