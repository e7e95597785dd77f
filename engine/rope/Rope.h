#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/rope/RopeObstacle.h"

namespace engine {

class ChainRenderer;
class Collider;
class GameObject;
class ParticleAttachment;
class PhysicsWorld;
class Rigidbody;
class RopeRenderer;

// A rope simulated as a chain of particles with position-based dynamics: distance constraints between
// neighbours, an optional bending resistance, gravity, damping and collisions against colliders, solved a
// fixed number of times per physics step. Particles live in world space. When the rope is enabled they are
// laid out from the object's position along its forward axis; from then on they move only by the
// simulation and by the ParticleAttachments on the same object. Each frame the positions are handed to
// the RopeRenderers and ChainRenderers on this object and its children.
//
// Setters refuse values out of range with a warning in the log and keep the old value.
class Rope : public Component {
 public:
  static constexpr int kMaxParticles = 500;

  // Rest length of the rope; the number of particles is length × resolution + 1 (at least 2).
  float Length() const { return length_; }
  void SetLength(float length);
  // Particles per unit of length.
  float Resolution() const { return resolution_; }
  void SetResolution(float particlesPerUnit);
  // Scales the rest length without relaying the particles (below 1 the rope tightens, above it slackens).
  float StretchingScale() const { return stretchingScale_; }
  void SetStretchingScale(float scale);
  // 0: bends freely; 1: resists bending as much as the solver can.
  float BendingStiffness() const { return bendingStiffness_; }
  void SetBendingStiffness(float stiffness);
  // Fraction of the particles' velocity lost per second.
  float Damping() const { return damping_; }
  void SetDamping(float perSecond);
  // Multiplies the physics world's gravity.
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Total mass, shared equally by the particles; it sets how hard the rope pulls on dynamic attachments.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  // Each physics step is split into this many sub-steps ...
  int Substeps() const { return substeps_; }
  void SetSubsteps(int substeps);
  // ... and each sub-step solves the constraints this many times.
  int Iterations() const { return iterations_; }
  void SetIterations(int iterations);

  // Particles collide as spheres of this radius.
  float ParticleRadius() const { return particleRadius_; }
  void SetParticleRadius(float radius);
  // Friction of sliding contacts, combined with the collider's own by averaging.
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  bool Collisions() const { return collisions_; }
  void SetCollisions(bool on) { collisions_ = on; }
  // The layers whose static colliders are obstacles; colliders that move with a rigid body never are, so
  // a rope hanging from a body part does not fight that part.
  int CollisionMask() const { return collisionMask_; }
  void SetCollisionMask(int mask) { collisionMask_ = mask; }

  int ParticleCount() const { return static_cast<int>(positions_.size()); }
  // World positions of the particles, first to last (empty before the rope was first enabled).
  const std::vector<Vec3>& Positions() const { return positions_; }
  // The particle's velocity over the last sub-step.
  Vec3 ParticleVelocity(int index) const;
  // Distance between neighbouring particles at rest: length / (count − 1) × stretching scale.
  float RestSpacing() const;
  // The length along the particles as they are now.
  float CurrentLength() const;
  // Lays the particles out again from the object's position along its forward axis, at rest.
  void ResetParticles();
  // Bumped by every layout: attachments grab their particles again after it changes.
  int LayoutVersion() const { return layoutVersion_; }

  // Sizes the point lists of the renderers on and under the rope's object (made after its set-up) for its
  // particles, so that the rope's first frames in play grow nothing.
  void ReserveRenderers();

  void OnEnable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void ReserveWorkingLists();
  // How a particle moves during one step.
  enum class Role { Free, Pinned, Proxy };
  struct Pin {
    int particle;
    Vec3 from, to;  // a pinned particle slides from `from` to `to` over the step
  };
  // A particle that stands for a point of a dynamic rigid body during the step.
  struct Proxy {
    int particle;
    Rigidbody* body;
    Vec3 point;     // the body's point at the start of the step
    Vec3 velocity;  // its velocity then
    float mass;     // the body's mass shared by its proxies
    bool gravity;
  };

  void EnsureLaidOut();
  void Step(float dt);
  void CollectAttachments(float h);
  void CollectObstacles(PhysicsWorld& world, float dt);
  void Integrate(float h, float progress);
  void SolveDistances();
  void SolveBending(float stiffness);
  void SolveTethers();
  void SolveCollisions();
  void ApplyProxyImpulses(float dt, float h);
  void FeedRenderers();

  float length_ = 1;
  float resolution_ = 10;
  float stretchingScale_ = 1;
  float bendingStiffness_ = 0;
  float damping_ = 0.1f;
  float gravityScale_ = 1;
  float mass_ = 0.5f;
  int substeps_ = 4;
  int iterations_ = 4;
  float particleRadius_ = 0.05f;
  float friction_ = 0.3f;
  bool collisions_ = true;
  int collisionMask_ = Layers::kAllLayers;

  bool laidOut_ = false;
  int layoutVersion_ = 0;
  std::vector<Vec3> positions_;
  std::vector<Vec3> previous_;
  // Per step.
  std::vector<float> inverseMass_;
  std::vector<Role> roles_;
  std::vector<Pin> pins_;
  std::vector<Proxy> proxies_;
  std::vector<RopeObstacle> obstacles_;
  std::vector<const GameObject*> ignoredObjects_;  // the attachments' targets
  // Scratch lists, kept so that a step allocates nothing.
  std::vector<ParticleAttachment*> attachments_;
  std::vector<Collider*> candidates_;
  std::vector<RopeRenderer*> ropeRenderers_;
  std::vector<ChainRenderer*> chainRenderers_;
  Vec3 worldGravity_;
  Vec3 gravity_;  // scaled by the gravity scale
};

}  // namespace engine
