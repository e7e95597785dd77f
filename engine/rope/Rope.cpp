#include "engine/rope/Rope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ChainRenderer.h"
#include "engine/render/RopeRenderer.h"
#include "engine/rope/ParticleAttachment.h"

namespace engine {

namespace {

constexpr Log kLog("Rope");

constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

int ParticlesFor(float length, float resolution) {
  return std::max(2, static_cast<int>(std::lround(length * resolution)) + 1);
}

}  // namespace

void Rope::SetLength(float length) {
  if (!(length > 0 && std::isfinite(length)) || ParticlesFor(length, resolution_) > kMaxParticles) {
    kLog.Refused(GetGameObject().Name(), "length %g", static_cast<double>(length));
    return;
  }
  length_ = length;
  laidOut_ = false;
  ReserveWorkingLists();
}

void Rope::SetResolution(float particlesPerUnit) {
  if (!(particlesPerUnit > 0 && std::isfinite(particlesPerUnit)) ||
      ParticlesFor(length_, particlesPerUnit) > kMaxParticles) {
    kLog.Refused(GetGameObject().Name(), "resolution %g", static_cast<double>(particlesPerUnit));
    return;
  }
  resolution_ = particlesPerUnit;
  laidOut_ = false;
  ReserveWorkingLists();
}

void Rope::ReserveWorkingLists() {
  // Sized when the rope is set up (a pooled copy: when the level loads), so that its first steps in play
  // grow nothing. The particle count is a fair first size for the obstacle and attachment lists too.
  const auto n = static_cast<size_t>(ParticlesFor(length_, resolution_));
  for (auto* list : {&positions_, &previous_}) list->reserve(n);
  inverseMass_.reserve(n);
  roles_.reserve(n);
  pins_.reserve(n);
  proxies_.reserve(n);
  obstacles_.reserve(n);
  candidates_.reserve(n);
  ignoredObjects_.reserve(n);
  attachments_.reserve(n);
}

void Rope::SetStretchingScale(float scale) {
  if (!(scale > 0 && std::isfinite(scale))) {
    kLog.Refused(GetGameObject().Name(), "stretching scale %g", static_cast<double>(scale));
    return;
  }
  stretchingScale_ = scale;
}

void Rope::SetBendingStiffness(float stiffness) {
  if (!(stiffness >= 0 && stiffness <= 1)) {
    kLog.Refused(GetGameObject().Name(), "bending stiffness %g", static_cast<double>(stiffness));
    return;
  }
  bendingStiffness_ = stiffness;
}

void Rope::SetDamping(float perSecond) {
  if (!(perSecond >= 0 && std::isfinite(perSecond))) {
    kLog.Refused(GetGameObject().Name(), "damping %g", static_cast<double>(perSecond));
    return;
  }
  damping_ = perSecond;
}

void Rope::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) {
    kLog.Refused(GetGameObject().Name(), "gravity scale %g", static_cast<double>(scale));
    return;
  }
  gravityScale_ = scale;
}

void Rope::SetMass(float mass) {
  if (!(mass > 0 && std::isfinite(mass))) {
    kLog.Refused(GetGameObject().Name(), "mass %g", static_cast<double>(mass));
    return;
  }
  mass_ = mass;
}

void Rope::SetSubsteps(int substeps) {
  if (substeps < 1 || substeps > 64) {
    kLog.Refused(GetGameObject().Name(), "sub-step count %d", substeps);
    return;
  }
  substeps_ = substeps;
}

void Rope::SetIterations(int iterations) {
  if (iterations < 1 || iterations > 64) {
    kLog.Refused(GetGameObject().Name(), "iteration count %d", iterations);
    return;
  }
  iterations_ = iterations;
}

void Rope::SetParticleRadius(float radius) {
  if (!(radius >= 0 && std::isfinite(radius))) {
    kLog.Refused(GetGameObject().Name(), "particle radius %g", static_cast<double>(radius));
    return;
  }
  particleRadius_ = radius;
}

void Rope::SetFriction(float friction) {
  if (!(friction >= 0 && std::isfinite(friction))) {
    kLog.Refused(GetGameObject().Name(), "friction %g", static_cast<double>(friction));
    return;
  }
  friction_ = friction;
}

Vec3 Rope::ParticleVelocity(int index) const {
  if (index < 0 || index >= ParticleCount()) return {};
  return (positions_[index] - previous_[index]) / (Time::FixedDeltaTime() / static_cast<float>(substeps_));
}

float Rope::RestSpacing() const {
  const int n = laidOut_ ? ParticleCount() : ParticlesFor(length_, resolution_);
  return length_ / static_cast<float>(n - 1) * stretchingScale_;
}

float Rope::CurrentLength() const {
  float sum = 0;
  for (size_t i = 1; i < positions_.size(); ++i) sum += Vec3::Distance(positions_[i - 1], positions_[i]);
  return sum;
}

void Rope::ResetParticles() {
  const int n = ParticlesFor(length_, resolution_);
  const Transform& t = GetTransform();
  const Vec3 origin = t.Position();
  const Vec3 forward = t.Forward();
  const float spacing = length_ / static_cast<float>(n - 1) * stretchingScale_;
  positions_.resize(n);
  for (int i = 0; i < n; ++i) positions_[i] = origin + forward * (spacing * static_cast<float>(i));
  previous_ = positions_;
  laidOut_ = true;
  ++layoutVersion_;
}

void Rope::EnsureLaidOut() {
  if (!laidOut_) ResetParticles();
}

void Rope::OnEnable() {
  // A rope taken from a pool starts afresh where it now is.
  laidOut_ = false;
}

void Rope::FixedUpdate() {
  Step(Time::DeltaTime());
}

void Rope::LateUpdate() {
  EnsureLaidOut();
  FeedRenderers();
}

void Rope::Step(float dt) {
  if (!(dt > 0)) return;
  EnsureLaidOut();
  PhysicsWorld* world = Engine::Current().GetModule<PhysicsWorld>();
  worldGravity_ = world ? world->Gravity() : kDefaultGravity;
  gravity_ = worldGravity_ * gravityScale_;
  const float h = dt / static_cast<float>(substeps_);
  CollectAttachments(h);
  obstacles_.clear();
  if (collisions_ && world) CollectObstacles(*world, dt);

  // Bending acts through the iterations; this per-pass strength gives the same overall stiffness
  // whatever the iteration count.
  const float bending = 1 - std::pow(1 - bendingStiffness_, 1.0f / static_cast<float>(iterations_));
  for (int s = 0; s < substeps_; ++s) {
    Integrate(h, static_cast<float>(s + 1) / static_cast<float>(substeps_));
    for (int k = 0; k < iterations_; ++k) {
      SolveDistances();
      if (bending > 0) SolveBending(bending);
    }
    SolveTethers();
    if (!obstacles_.empty()) SolveCollisions();
  }
  ApplyProxyImpulses(dt, h);
  // A pinned particle keeps the pin's velocity, so that a rope let go flies on.
  for (const Pin& p : pins_)
    previous_[p.particle] = positions_[p.particle] - (p.to - p.from) / static_cast<float>(substeps_);
}

void Rope::CollectAttachments(float h) {
  const int n = ParticleCount();
  roles_.assign(n, Role::Free);
  inverseMass_.assign(n, static_cast<float>(n) / mass_);
  pins_.clear();
  proxies_.clear();
  ignoredObjects_.clear();
  GetGameObject().GetComponents(attachments_);
  for (ParticleAttachment* a : attachments_) {
    const std::span<const ParticleAttachment::Hold> holds = a->Holds(*this);
    if (holds.empty()) continue;
    // A rope never collides with what holds it.
    ignoredObjects_.push_back(&a->Target()->GetGameObject());
    Rigidbody* body = a->CoupledBody();
    for (const ParticleAttachment::Hold& hold : holds) {
      if (roles_[hold.particle] != Role::Free) continue;  // the first attachment holding a particle wins
      if (body) {
        roles_[hold.particle] = Role::Proxy;
        proxies_.push_back({hold.particle, body, hold.point, body->GetPointVelocity(hold.point), body->Mass(),
                            body->UseGravity()});
      } else {
        roles_[hold.particle] = Role::Pinned;
        inverseMass_[hold.particle] = 0;
        pins_.push_back({hold.particle, positions_[hold.particle], hold.point});
      }
    }
  }
  // A body held at several particles shares its mass among them.
  for (Proxy& p : proxies_) {
    const auto sharing = std::count_if(proxies_.begin(), proxies_.end(),
                                       [&](const Proxy& other) { return other.body == p.body; });
    p.mass /= static_cast<float>(sharing);
    inverseMass_[p.particle] = 1 / p.mass;
    positions_[p.particle] = p.point;
    previous_[p.particle] = p.point - p.velocity * h;
  }
}

void Rope::CollectObstacles(PhysicsWorld& world, float dt) {
  Vec3 low = positions_[0], high = positions_[0];
  float travel = 0;
  for (size_t i = 0; i < positions_.size(); ++i) {
    low = Vec3::Min(low, positions_[i]);
    high = Vec3::Max(high, positions_[i]);
    travel = std::max(travel, (positions_[i] - previous_[i]).SqrMagnitude());
  }
  for (const Pin& p : pins_) {
    low = Vec3::Min(low, p.to);
    high = Vec3::Max(high, p.to);
  }
  // Far enough to catch what the particles may reach during this step at their current speed.
  const float reach = particleRadius_ + std::sqrt(travel) * static_cast<float>(substeps_) +
                      std::sqrt(gravity_.SqrMagnitude()) * dt * dt + 0.05f;
  // The rope's own filters run on the broadphase's candidates; each particle's test against the shape
  // is the exact one.
  const Vec3 margin(reach, reach, reach);
  world.CollidersInBounds(low - margin, high + margin, collisionMask_, QueryTriggers::Ignore, candidates_);
  for (Collider* c : candidates_) {
    GameObject& owner = c->GetGameObject();
    if (std::find(ignoredObjects_.begin(), ignoredObjects_.end(), &owner) != ignoredObjects_.end()) continue;
    if (c->AttachedRigidbody()) continue;
    if (std::optional<RopeObstacle> o = RopeObstacle::FromCollider(*c)) obstacles_.push_back(*o);
  }
}

void Rope::Integrate(float h, float progress) {
  const float keep = std::max(0.0f, 1 - damping_ * h);
  const Vec3 fall = gravity_ * (h * h);
  const Vec3 bodyFall = worldGravity_ * (h * h);
  const int n = ParticleCount();
  for (int i = 0; i < n; ++i) {
    const Vec3 x = positions_[i];
    switch (roles_[i]) {
      case Role::Free:
        positions_[i] = x + (x - previous_[i]) * keep + fall;
        break;
      case Role::Proxy:
        // Moves as its body would on its own; the body's drag and gravity settings stay with the physics.
        positions_[i] = x + (x - previous_[i]);
        break;
      case Role::Pinned:
        break;
    }
    previous_[i] = x;
  }
  for (const Proxy& p : proxies_)
    if (p.gravity) positions_[p.particle] += bodyFall;
  for (const Pin& p : pins_) positions_[p.particle] = Vec3::LerpUnclamped(p.from, p.to, progress);
}

void Rope::SolveDistances() {
  // (len² − rest²) / (len² + rest²) stands for (len − rest) / len: equal to first order near rest, never
  // above 1, and without a square root in the solver's innermost loop.
  const float rest = RestSpacing();
  const float restSq = rest * rest;
  const int n = ParticleCount();
  for (int i = 0; i + 1 < n; ++i) {
    const float wa = inverseMass_[i], wb = inverseMass_[i + 1];
    const float w = wa + wb;
    if (w <= 0) continue;
    const Vec3 d = positions_[i + 1] - positions_[i];
    const float sq = d.SqrMagnitude();
    const Vec3 correction = d * ((sq - restSq) / ((sq + restSq) * w));
    positions_[i] += correction * wa;
    positions_[i + 1] -= correction * wb;
  }
}

void Rope::SolveBending(float stiffness) {
  // Only resists folding: the particles two apart are pushed back towards a straight line.
  const float rest = 2 * RestSpacing();
  const int n = ParticleCount();
  for (int i = 0; i + 2 < n; ++i) {
    const float wa = inverseMass_[i], wb = inverseMass_[i + 2];
    const float w = wa + wb;
    if (w <= 0) continue;
    const Vec3 d = positions_[i + 2] - positions_[i];
    const float len = d.Magnitude();
    if (len >= rest || len < 1e-9f) continue;
    const Vec3 correction = d * ((len - rest) / (len * w) * stiffness);
    positions_[i] += correction * wa;
    positions_[i + 2] -= correction * wb;
  }
}

void Rope::SolveTethers() {
  // No particle gets further from a pinned one than the rope between them is long: this keeps the rope
  // from stretching under load whatever the iteration count, at the cost of one pass.
  const float rest = RestSpacing();
  const int n = ParticleCount();
  for (const Pin& pin : pins_) {
    const Vec3 anchor = positions_[pin.particle];
    for (int dir : {-1, 1}) {
      for (int i = pin.particle + dir, k = 1; i >= 0 && i < n && roles_[i] != Role::Pinned; i += dir, ++k) {
        const Vec3 d = positions_[i] - anchor;
        const float limit = rest * static_cast<float>(k);
        const float sq = d.SqrMagnitude();
        if (sq > limit * limit) positions_[i] = anchor + d * (limit / std::sqrt(sq));
      }
    }
  }
}

void Rope::SolveCollisions() {
  const int n = ParticleCount();
  for (int i = 0; i < n; ++i) {
    if (roles_[i] != Role::Free) continue;
    for (const RopeObstacle& o : obstacles_) {
      Vec3 normal;
      const float depth = o.PushOut(positions_[i], particleRadius_, normal);
      if (depth <= 0) continue;
      // Coulomb friction on the sub-step's sliding: it may take away up to friction × depth of it.
      const Vec3 move = positions_[i] - previous_[i];
      const Vec3 slide = move - normal * Vec3::Dot(move, normal);
      const float slideLength = slide.Magnitude();
      const float friction = (friction_ + o.Friction()) * 0.5f;
      if (slideLength > 1e-9f) positions_[i] -= slide * std::min(1.0f, friction * depth / slideLength);
    }
  }
}

void Rope::ApplyProxyImpulses(float dt, float h) {
  // What the rope did to a proxy beyond the body's own motion is the rope's pull on the body.
  for (const Proxy& p : proxies_) {
    const Vec3 end = (positions_[p.particle] - previous_[p.particle]) / h;
    const Vec3 own = p.velocity + (p.gravity ? worldGravity_ * dt : Vec3::Zero());
    p.body->AddForceAtPosition((end - own) * p.mass, p.point, ForceMode::Impulse);
  }
}

void Rope::ReserveRenderers() {
  const auto n = static_cast<size_t>(ParticlesFor(length_, resolution_));
  GetGameObject().GetComponentsInChildren(ropeRenderers_, true);
  for (RopeRenderer* r : ropeRenderers_) r->ReservePoints(n);
  GetGameObject().GetComponentsInChildren(chainRenderers_, true);
  for (ChainRenderer* r : chainRenderers_) r->ReservePoints(n);
}

void Rope::FeedRenderers() {
  GameObject& self = GetGameObject();
  self.GetComponentsInChildren(ropeRenderers_);
  for (RopeRenderer* r : ropeRenderers_)
    if (r->GetGameObject().GetComponentInParent<Rope>() == this) r->SetPoints(positions_);
  self.GetComponentsInChildren(chainRenderers_);
  for (ChainRenderer* r : chainRenderers_)
    if (r->GetGameObject().GetComponentInParent<Rope>() == this) r->SetPoints(positions_);
}

}  // namespace engine
