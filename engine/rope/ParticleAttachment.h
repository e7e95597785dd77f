#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Rope;
class Rigidbody;

// How an attachment couples the rope and its target.
enum class AttachmentMode {
  Static,   // the particles follow the target; the target feels nothing
  Dynamic,  // the particles follow the target's rigid body and the rope's pull acts on that body
};

// Pins a run of particles of the Rope on the same object to a target transform. The first particle is
// held at `offset` in the target's frame; the others of the run keep the places they had relative to it
// when the attachment took hold. The attachment holds while it is enabled and its target exists and is
// active; otherwise it lets go and the particles hang free.
class ParticleAttachment : public Component {
 public:
  Transform* Target() const;
  // Null lets go. The attachment takes hold again from the particles' current places.
  void SetTarget(Transform* target);
  AttachmentMode Mode() const { return mode_; }
  void SetMode(AttachmentMode mode) { mode_ = mode; }
  Vec3 Offset() const { return offset_; }
  void SetOffset(Vec3 localOffset);
  // The held particles: `count` of them from `first`; a negative `first` counts from the rope's end
  // (−1 is the last particle). Refused with a message for a count below 1.
  int First() const { return first_; }
  int Count() const { return count_; }
  void SetParticles(int first, int count = 1);
  // The particles held now, as indexes into the rope (empty while letting go).
  std::vector<int> HeldParticles(const Rope& rope) const;
  // Holding: enabled, with a target that exists and is active in the hierarchy.
  bool Holding() const;

  // The rope asks, once per step, where each held particle goes: its world point now.
  struct Hold {
    int particle;
    Vec3 point;
  };
  // The list lives in the attachment until its next call (empty while letting go).
  std::span<const Hold> Holds(const Rope& rope);
  // The rigid body that feels the rope in dynamic mode (nearest up the target's hierarchy; null when the
  // mode is static, the target has none or the body is kinematic).
  Rigidbody* CoupledBody() const;

 private:
  void Regrab() { grabbedVersion_ = -1; }
  // The run clamped to the rope: first index and count.
  bool Range(const Rope& rope, int& first, int& count) const;

  Handle<GameObject> target_;
  AttachmentMode mode_ = AttachmentMode::Static;
  Vec3 offset_;
  int first_ = 0;
  int count_ = 1;
  // The held particles' points in the target's frame, captured when the attachment took hold.
  std::vector<Vec3> localPoints_;
  std::vector<Hold> holds_;
  int grabbedVersion_ = -1;  // the rope layout the points belong to
  bool held_ = false;        // held during the previous step
};

}  // namespace engine
