/*
 * Tells a rope where its held particles belong. Setters store the settings and mark the captured
 * shape as stale; the rope's step then calls Holds, which recaptures the shape if needed and
 * carries it along with the target, and CoupledBody, which decides whether a rigid body takes
 * part.
 */
#include "engine/rope/ParticleAttachment.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/Rope.h"

namespace engine {

namespace {

constexpr Log kLog("ParticleAttachment");

}  // namespace

Transform* ParticleAttachment::Target() const {
  GameObject* o = target_.Get();
  return o ? &o->GetTransform() : nullptr;
}

void ParticleAttachment::SetTarget(Transform* target) {
  target_ = target ? &target->GetGameObject() : nullptr;
  Regrab();
}

void ParticleAttachment::SetOffset(Vec3 localOffset) {
  offset_ = localOffset;
  Regrab();
}

void ParticleAttachment::SetParticles(int first, int count) {
  // A refused count leaves the previous run in place.
  if (count < 1) {
    kLog.Refused(GetGameObject().Name(), "particle count %d", count);
    return;
  }
  first_ = first;
  count_ = count;
  // Sized now, when the attachment is set up, so that taking hold in play grows nothing.
  holds_.reserve(static_cast<size_t>(count));
  localPoints_.reserve(static_cast<size_t>(count));
  Regrab();
}

bool ParticleAttachment::Holding() const {
  const GameObject* target = target_.Get();
  return IsActiveAndEnabled() && target && target->ActiveInHierarchy();
}

bool ParticleAttachment::Range(const Rope& rope, int& first, int& count) const {
  const int n = rope.ParticleCount();
  first = first_ < 0 ? n + first_ : first_;
  // The end is taken before first is clamped, so a run overhanging the start is cut, not shifted.
  // With 10 particles, first_ -3 and count_ 5 give 7 to 9; first_ -12 gives 0 to 2.
  const int end = std::min(n, first + count_);
  first = std::max(0, first);
  count = end - first;
  return count > 0;
}

std::vector<int> ParticleAttachment::HeldParticles(const Rope& rope) const {
  std::vector<int> out;
  int first, count;
  if (!Holding() || !Range(rope, first, count)) return out;
  for (int i = 0; i < count; ++i) out.push_back(first + i);
  return out;
}

std::span<const ParticleAttachment::Hold> ParticleAttachment::Holds(const Rope& rope) {
  holds_.clear();
  int first, count;
  if (!Holding() || !Range(rope, first, count)) {
    // Forgetting the hold forces a fresh capture next time, from wherever the particles have
    // drifted.
    held_ = false;
    return holds_;
  }
  const Transform& t = target_->GetTransform();
  // Taking hold (again) captures the run's shape around the offset point.
  if (!held_ || grabbedVersion_ != rope.LayoutVersion() || static_cast<int>(localPoints_.size()) != count) {
    // Measured from the run's first particle, whose own point therefore becomes exactly offset_.
    const Vec3 anchor = rope.Positions()[first];
    localPoints_.resize(count);
    for (int i = 0; i < count; ++i)
      localPoints_[i] = offset_ + t.InverseTransformVector(rope.Positions()[first + i] - anchor);
    grabbedVersion_ = rope.LayoutVersion();
  }
  held_ = true;
  // The stored points stay fixed in the target's frame, so applying its current matrix moves and
  // turns the run with it.
  const Mat4 toWorld = t.LocalToWorld();
  for (int i = 0; i < count; ++i) holds_.push_back({first + i, toWorld.MultiplyPoint3x4(localPoints_[i])});
  return holds_;
}

Rigidbody* ParticleAttachment::CoupledBody() const {
  if (mode_ != AttachmentMode::Dynamic || !target_) return nullptr;
  Rigidbody* body = target_->GetComponentInParent<Rigidbody>();
  // On null the rope pins the particles to the target instead, even in dynamic mode.
  return body && body->IsActiveAndEnabled() && !body->IsKinematic() ? body : nullptr;
}

}  // namespace engine
