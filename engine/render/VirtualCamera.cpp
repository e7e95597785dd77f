/*
 * Places a rig from its targets and hands the result to the main camera. Each LateUpdate works out
 * a position, smooths it, then derives the rotation from it; the rig that wins the vote over the
 * shared list of enabled rigs also moves the main camera. Enabling and disabling keep that list
 * current.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
std::vector<VirtualCamera*> g_enabled;  // in the order they were enabled
}

void VirtualCamera::OnEnable() {
  g_enabled.push_back(this);
  snapped_ = false;
}

void VirtualCamera::OnDisable() {
  std::erase(g_enabled, this);
}

bool VirtualCamera::IsLive() const {
  const VirtualCamera* live = nullptr;
  // With priorities 10, 20, 20 in enabling order the third wins, because >= lets a later equal
  // replace an earlier one.
  for (const VirtualCamera* v : g_enabled)
    if (!live || v->priority_ >= live->priority_) live = v;
  return live == this;
}

Quat VirtualCamera::BindingFrame(const Transform& target) const {
  switch (binding_) {
    case Binding::TargetYaw: {
      const Vec3 f = target.Forward();
      // A target facing straight up or down has no heading to turn with.
      return std::abs(f.x) + std::abs(f.z) > 1e-5f ? Quat::LookRotation({f.x, 0, f.z}) : Quat::Identity();
    }
    case Binding::TargetFrame:
      return target.Rotation();
    case Binding::World:
      break;
  }
  return Quat::Identity();
}

Vec3 VirtualCamera::DesiredPosition() const {
  Transform* target = Follow();
  if (!target) return GetTransform().Position();
  return target->Position() + BindingFrame(*target) * offset_;
}

Quat VirtualCamera::DesiredRotation(Vec3 from) const {
  Transform* target = LookAt();
  if (!target) return GetTransform().Rotation();
  Vec3 d = target->Position() + BindingFrame(*target) * lookAtOffset_ - from;
  return d.SqrMagnitude() > kEpsilon ? Quat::LookRotation(d) : GetTransform().Rotation();
}

void VirtualCamera::LateUpdate() {
  // The rig's own object follows too, so it can be inspected and parented like any camera.
  Transform& self = GetTransform();
  Vec3 position = DesiredPosition();
  if (damping_ > 0 && snapped_) {
    // The exponential makes smoothing independent of frame rate: after damping_ seconds e^-3,
    // about 5%, of the gap to a resting goal is left.
    float k = 1 - std::exp(-Time::DeltaTime() * 3 / damping_);
    position = Vec3::LerpUnclamped(self.Position(), position, k);
  }
  snapped_ = true;
  // The rotation is taken from the smoothed position, so a lagging camera still faces its look-at
  // point.
  self.SetPositionAndRotation(position, DesiredRotation(position));
  if (!IsLive()) return;
  if (Camera* main = Camera::Main())
    main->GetTransform().SetPositionAndRotation(self.Position(), self.Rotation());
}

}  // namespace engine
