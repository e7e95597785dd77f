#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerDispatcher.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SoftRowSolver.h"

namespace engine {

using bt::ToBt;
using bt::ToQuat;
using bt::ToVec3;

namespace {

// Bullet keeps at most this many points in one contact manifold.
constexpr size_t kManifoldPoints = 4;

constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
// Rays are cast as segments; "no limit" becomes this length.
constexpr float kLongestRay = 10000;

// Materials combine as the average of the two, not Bullet's product.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) / 2;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) / 2;
}

bool SameRotation(Quat a, Quat b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

uint64_t PairKey(uint32_t sa, uint32_t sb) {
  return sa < sb ? (uint64_t(sa) << 32 | sb) : (uint64_t(sb) << 32 | sa);
}

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

// Calls `fn` on every component of `object` while the object stays active; components are re-checked
// through handles since a callback may remove them. The buffers are the caller's scratch.
template <class Fn>
void Deliver(GameObject& object, Fn fn, std::vector<Component*>& found,
             std::vector<Handle<Component>>& components) {
  Handle<GameObject> self(&object);
  object.GetComponents(found);
  components.assign(found.begin(), found.end());
  for (auto& handle : components) {
    if (!self || !self->ActiveInHierarchy()) return;
    if (Component* c = handle.Get(); c && !c->DestroyQueued()) fn(*c);
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<LayerDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<SoftRowSolver>()),
      world_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             config_.get())),
      emptyShape_(std::make_unique<btEmptyShape>()) {
  world_->setGravity(btVector3(0, -9.81f, 0));
  world_->getSolverInfo().m_numIterations = kDefaultSolverIterations;
  // Static colliders are placed by hand when their objects move; Bullet need not refresh them every step.
  world_->setForceUpdateAllAabbs(false);
  // Room for a busy level's contacts from the start, so that the per-step lists rarely grow in play.
  points_.reserve(512);
  touching_.reserve(256);
  touchingNext_.reserve(256);
  events_.reserve(32);
  dispatching_.reserve(32);
  found_.reserve(16);
  receivers_.reserve(16);
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

PhysicsWorld::~PhysicsWorld() {
  while (!joints_.empty()) RemoveJoint(*joints_.back());
  while (!colliders_.empty()) RemoveCollider(*colliders_.back());
  while (!bodies_.empty()) RemoveBody(*bodies_.back());
}

PhysicsWorld& PhysicsWorld::Current() {
  PhysicsWorld* world = Engine::HasCurrent() ? Engine::Current().GetModule<PhysicsWorld>() : nullptr;
  if (!world)
    throw std::logic_error(
        "physics needs the PhysicsWorld module: call engine.AddModule<PhysicsWorld>() first");
  return *world;
}

btDiscreteDynamicsWorld& PhysicsWorld::World() {
  return *world_;
}

Vec3 PhysicsWorld::Gravity() const {
  return ToVec3(world_->getGravity());
}
void PhysicsWorld::SetGravity(Vec3 gravity) {
  world_->setGravity(ToBt(gravity));
  for (Rigidbody* b : bodies_) b->WakeUp();
}

int PhysicsWorld::SolverIterations() const {
  return world_->getSolverInfo().m_numIterations;
}
void PhysicsWorld::SetSolverIterations(int iterations) {
  world_->getSolverInfo().m_numIterations = std::max(1, iterations);
}

// ---- Membership ----

void PhysicsWorld::AddBody(Rigidbody& body) {
  body.world_ = this;
  body.shapeDirty_ = true;
  bodies_.push_back(&body);
  bodiesUnsorted_ = true;
  ReattachColliders(body.GetGameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  std::erase(bodies_, &body);
  for (Joint* j : std::vector<Joint*>(body.joints_)) j->Disconnect();
  if (body.body_->isInWorld()) world_->removeRigidBody(body.body_.get());
  body.world_ = nullptr;
  body.movePosition_.reset();
  body.moveRotation_.reset();
  body.moving_ = false;
  // Its colliders go to the next body up, or become static; those on objects going inactive just leave.
  for (Collider* c : body.GetGameObject().GetComponentsInChildren<Collider>(true)) {
    if (c->world_ != this || c->body_ != &body) continue;
    if (c->GetGameObject().ActiveInHierarchy())
      Reattach(*c);
    else
      Detach(*c);
  }
  body.colliders_.clear();
  body.children_.clear();
}

void PhysicsWorld::AddCollider(Collider& collider) {
  collider.world_ = this;
  colliders_.push_back(&collider);
  Attach(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  Detach(collider);
  std::erase(colliders_, &collider);
  collider.world_ = nullptr;
  ForgetContacts(collider.serial_);
}

void PhysicsWorld::AddJoint(Joint& joint) {
  joint.world_ = this;
  joints_.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
  joint.Disconnect();
  std::erase(joints_, &joint);
  joint.world_ = nullptr;
}

Rigidbody* PhysicsWorld::FindOwner(const Collider& collider) const {
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
    if (Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>(); body && body->world_ == this)
      return body;
  return nullptr;
}

void PhysicsWorld::ReattachColliders(GameObject& root) {
  for (Collider* c : root.GetComponentsInChildren<Collider>())
    if (c->world_ == this && FindOwner(*c) != c->body_) Reattach(*c);
}

void PhysicsWorld::Reattach(Collider& collider) {
  Detach(collider);
  Attach(collider);
}

void PhysicsWorld::Attach(Collider& c) {
  Rigidbody* owner = FindOwner(c);
  c.body_ = owner;
  c.shape_.reset();
  btCollisionShape* shape = c.Shape();
  const Transform& t = c.GetTransform();
  const Vec3 scaledCenter = Vec3::Scale(c.center_, t.LossyScale());
  if (owner) {
    const Transform& bt = owner->GetTransform();
    const Quat inverse = bt.Rotation().Inverse();
    c.localRotation_ = inverse * t.Rotation();
    c.localPosition_ = inverse * (t.Position() + t.Rotation() * scaledCenter - bt.Position());
    if (!c.trigger_) {
      owner->colliders_.push_back(&c);
      owner->shapeDirty_ = true;
      return;
    }
  }
  if (!shape) return;
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(shape);
  o.setUserPointer(&c);
  o.setUserIndex(kColliderTag);
  o.setFriction(c.friction_);
  o.setRestitution(c.bounciness_);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (owner) {
    // A trigger riding on a body follows it and is checked every step.
    flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.forceActivationState(DISABLE_DEACTIVATION);
    const btTransform& pose = owner->body_->getWorldTransform();
    const Vec3 objectPosition =
        owner->shapeDirty_ ? owner->GetTransform().Position() : owner->ObjectPositionFromBody();
    const Quat objectRotation =
        owner->shapeDirty_ ? owner->GetTransform().Rotation() : ToQuat(pose.getRotation());
    o.setWorldTransform(
        ToBt(objectPosition + objectRotation * c.localPosition_, objectRotation * c.localRotation_));
  } else {
    o.forceActivationState(ISLAND_SLEEPING);
    c.syncedParent_ = t.Parent();
    c.syncedPosition_ = t.Position();
    c.syncedRotation_ = t.Rotation();
    c.syncedScale_ = t.LossyScale();
    o.setWorldTransform(ToBt(c.syncedPosition_ + c.syncedRotation_ * scaledCenter, c.syncedRotation_));
  }
  o.setCollisionFlags(flags);
  world_->addCollisionObject(&o, 1, -1);
}

void PhysicsWorld::Detach(Collider& c) {
  if (c.object_) {
    world_->removeCollisionObject(c.object_.get());
    c.object_.reset();
  }
  if (c.body_) {
    auto& list = c.body_->colliders_;
    if (std::find(list.begin(), list.end(), &c) != list.end()) {
      std::erase(list, &c);
      c.body_->shapeDirty_ = true;
      // The body's shape still points at this collider's shape until it is rebuilt.
      std::erase(c.body_->children_, &c);
      if (c.body_->body_->isInWorld()) world_->removeRigidBody(c.body_->body_.get());
      for (Joint* j : std::vector<Joint*>(c.body_->joints_)) j->Disconnect();
    }
  }
  c.body_ = nullptr;
}

void PhysicsWorld::ForgetContacts(uint32_t serial) {
  std::erase_if(touching_,
                [serial](uint64_t key) { return uint32_t(key >> 32) == serial || uint32_t(key) == serial; });
}

// ---- Identification ----

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* object) {
  if (object->getUserIndex() == kBodyTag) return static_cast<Rigidbody*>(object->getUserPointer());
  if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer())->body_;
  return nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyTag) return nullptr;
  const auto& children = static_cast<Rigidbody*>(object->getUserPointer())->children_;
  if (children.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return children[0];
  return children[childIndex];
}

bool PhysicsWorld::PairCollides(const btCollisionObject* a, const btCollisionObject* b) {
  Rigidbody* ba = BodyOf(a);
  Rigidbody* bb = BodyOf(b);
  if (ba && ba == bb) return false;
  const bool isBodyA = a->getUserIndex() == kBodyTag, isBodyB = b->getUserIndex() == kBodyTag;
  const Collider* ca = isBodyA ? nullptr : static_cast<const Collider*>(a->getUserPointer());
  const Collider* cb = isBodyB ? nullptr : static_cast<const Collider*>(b->getUserPointer());
  const int layerA = isBodyA ? ba->GetGameObject().Layer() : ca->GetGameObject().Layer();
  const int layerB = isBodyB ? bb->GetGameObject().Layer() : cb->GetGameObject().Layer();
  if (!Layers::Collide(layerA, layerB)) return false;
  if ((ca && ca->trigger_) || (cb && cb->trigger_)) return ba || bb;
  return (isBodyA && !ba->kinematic_) || (isBodyB && !bb->kinematic_);
}

Vec3 PhysicsWorld::StepStartVelocity(const btCollisionObject* object, Vec3 point) {
  if (object->getUserIndex() != kBodyTag) return Vec3::Zero();
  const auto* b = static_cast<const Rigidbody*>(object->getUserPointer());
  const Vec3 arm = point - ToVec3(b->body_->getCenterOfMassPosition());
  return b->stepStartVelocity_ + Vec3::Cross(b->stepStartAngularVelocity_, arm);
}

float PhysicsWorld::AngularSpeedCap(const btRigidBody& body) {
  const auto* rb = static_cast<const Rigidbody*>(body.getUserPointer());
  return rb->moving_ ? SIMD_INFINITY : rb->maxAngularVelocity_;
}

// ---- Stepping ----

void PhysicsWorld::Flush() {
  for (Rigidbody* b : bodies_)
    if (b->shapeDirty_) {
      for (Joint* j : std::vector<Joint*>(b->joints_)) j->Disconnect();
      b->RebuildShape();
    }
  if (bodiesUnsorted_) {
    std::stable_sort(bodies_.begin(), bodies_.end(), [](Rigidbody* x, Rigidbody* y) {
      return Depth(x->GetTransform()) < Depth(y->GetTransform());
    });
    bodiesUnsorted_ = false;
  }
  for (Joint* j : joints_)
    if (!j->constraint_) j->TryConnect();
}

void PhysicsWorld::SyncBodies() {
  for (Rigidbody* b : bodies_) {
    const Transform& t = b->GetTransform();
    const Vec3 p = t.Position();
    const Quat q = t.Rotation();
    if (p == b->syncedPosition_ && SameRotation(q, b->syncedRotation_)) continue;
    // The object was moved by hand: the body jumps there, keeping its velocity.
    const btTransform pose(ToBt(q), ToBt(p + q * b->centerOfMass_));
    b->body_->setWorldTransform(pose);
    b->body_->setInterpolationWorldTransform(pose);
    b->syncedPosition_ = p;
    b->syncedRotation_ = q;
    b->WakeUp();
    world_->updateSingleAabb(b->body_.get());
  }
}

void PhysicsWorld::SyncColliders() {
  for (Collider* c : colliders_) {
    if (!c->object_) continue;
    if (Rigidbody* owner = c->body_) {
      const btTransform& pose = owner->body_->getWorldTransform();
      const Quat q = ToQuat(pose.getRotation());
      const Vec3 p = owner->ObjectPositionFromBody();
      c->object_->setWorldTransform(ToBt(p + q * c->localPosition_, q * c->localRotation_));
      world_->updateSingleAabb(c->object_.get());
      continue;
    }
    const Transform& t = c->GetTransform();
    if (t.Parent() != c->syncedParent_) {
      // Put under another object, it may now belong to a body.
      Reattach(*c);
      continue;
    }
    const Vec3 p = t.Position();
    const Quat q = t.Rotation();
    const Vec3 s = t.LossyScale();
    if (p == c->syncedPosition_ && SameRotation(q, c->syncedRotation_) && s == c->syncedScale_) continue;
    if (s != c->syncedScale_) {
      Reattach(*c);
      continue;
    }
    c->syncedPosition_ = p;
    c->syncedRotation_ = q;
    c->object_->setWorldTransform(ToBt(p + q * Vec3::Scale(c->center_, s), q));
    world_->updateSingleAabb(c->object_.get());
  }
}

void PhysicsWorld::SyncTransforms() {
  Flush();
  SyncBodies();
  SyncColliders();
}

void PhysicsWorld::ApplyMoves(float dt) {
  for (Rigidbody* b : bodies_) {
    if (!b->movePosition_ && !b->moveRotation_) continue;
    btRigidBody& body = *b->body_;
    const btTransform& pose = body.getWorldTransform();
    const Quat rotation = b->moveRotation_.value_or(ToQuat(pose.getRotation()));
    const Vec3 position = b->movePosition_.value_or(b->ObjectPositionFromBody());
    const Vec3 center = position + rotation * b->centerOfMass_;
    b->movePosition_.reset();
    b->moveRotation_.reset();
    if (b->kinematic_) {
      // Bullet derives the kinematic body's velocity from this pose and the last one.
      body.setWorldTransform(ToBt(center, rotation));
      continue;
    }
    // A dynamic body gets the velocity that takes it there in one step; after the step it keeps what it
    // had plus whatever the solver added.
    b->velocityBeforeMove_ = ToVec3(body.getLinearVelocity());
    b->angularVelocityBeforeMove_ = ToVec3(body.getAngularVelocity());
    b->moveVelocity_ = (center - ToVec3(body.getCenterOfMassPosition())) / dt;
    b->moveAngularVelocity_ = ToVec3(bt::RotationVector(ToBt(rotation) * pose.getRotation().inverse())) / dt;
    body.setLinearVelocity(ToBt(b->moveVelocity_));
    body.setAngularVelocity(ToBt(b->moveAngularVelocity_));
    body.setDamping(0, 0);  // drag must not keep the move short; restored after the step
    b->moving_ = true;
    b->WakeUp();
  }
}

void PhysicsWorld::RecordStepStart() {
  for (Rigidbody* b : bodies_) {
    b->stepStartVelocity_ = ToVec3(b->body_->getLinearVelocity());
    b->stepStartAngularVelocity_ = ToVec3(b->body_->getAngularVelocity());
  }
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : bodies_) {
    btRigidBody& body = *b->body_;
    if (b->moving_) {
      body.setLinearVelocity(
          ToBt(b->velocityBeforeMove_ + ToVec3(body.getLinearVelocity()) - b->moveVelocity_));
      body.setAngularVelocity(
          ToBt(b->angularVelocityBeforeMove_ + ToVec3(body.getAngularVelocity()) - b->moveAngularVelocity_));
      b->ApplyDamping();
      b->moving_ = false;
    } else if (!body.isActive() ||
               (b->kinematic_ && body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero())) {
      continue;
    }
    Transform& t = b->GetTransform();
    t.SetPositionAndRotation(b->ObjectPositionFromBody(), ToQuat(body.getWorldTransform().getRotation()));
    b->syncedPosition_ = t.Position();
    b->syncedRotation_ = t.Rotation();
  }
}

void PhysicsWorld::Simulate(float dt) {
  SyncTransforms();
  ApplyMoves(dt);
  RecordStepStart();
  world_->stepSimulation(dt, 0);
  WriteBack();
  SyncColliders();
  CollectEvents();
  DispatchEvents();
}

// ---- Contacts and triggers ----

size_t PhysicsWorld::AddEvent(Collider* self, Collider* other, bool trigger, Vec3 relativeVelocity) {
  if (eventCount_ == events_.size()) {
    // Room for a whole contact manifold, so that a pair meeting at more points than any pair before it
    // does not grow the slot in the middle of play.
    events_.emplace_back().contacts.reserve(kManifoldPoints);
  }
  PendingEvent& e = events_[eventCount_++];
  e.self = self;
  e.other = other;
  e.trigger = trigger;
  e.relativeVelocity = relativeVelocity;
  e.contacts.clear();
  return eventCount_ - 1;
}

void PhysicsWorld::CollectEvents() {
  std::vector<PointRef>& points = points_;
  points.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int i = 0; i < manifold->getNumContacts(); ++i) {
      const btManifoldPoint& pt = manifold->getContactPoint(i);
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const btVector3 at = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
      Vec3 v0 = StepStartVelocity(o0, ToVec3(at));
      Vec3 v1 = StepStartVelocity(o1, ToVec3(at));
      Vec3 normal = ToVec3(pt.m_normalWorldOnB);  // from body 1 towards body 0
      const bool swap = c1->serial_ < c0->serial_;
      if (swap) {
        std::swap(c0, c1);
        std::swap(v0, v1);
        normal = -normal;
      }
      // Touching: overlapping, or stopped at the surface by the solver (which leaves a small gap).
      const bool touches = pt.getDistance() <= 0 || pt.getAppliedImpulse() > 0;
      points.push_back({PairKey(c0->serial_, c1->serial_), static_cast<uint32_t>(points.size()), c0, c1,
                        ToVec3(at), normal, pt.getDistance(), touches, v0 - v1});
    }
  }
  std::sort(points.begin(), points.end(), [](const PointRef& x, const PointRef& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });

  std::vector<uint64_t>& touching = touchingNext_;
  touching.clear();
  for (size_t i = 0; i < points.size();) {
    size_t end = i;
    bool overlap = false;
    while (end < points.size() && points[end].key == points[i].key) overlap |= points[end++].touches;
    const uint64_t key = points[i].key;
    const bool wasTouching = std::binary_search(touching_.begin(), touching_.end(), key);
    // A pair starts touching when its shapes meet and stays so while Bullet keeps its contact points.
    if (overlap || wasTouching) touching.push_back(key);
    if (overlap && !wasTouching) {
      Collider* a = points[i].a;
      Collider* b = points[i].b;
      const bool trigger = a->trigger_ || b->trigger_;
      const size_t first = AddEvent(a, b, trigger, points[i].relativeVelocity);
      AddEvent(b, a, trigger, -points[i].relativeVelocity);
      PendingEvent& forA = events_[first];
      PendingEvent& forB = events_[first + 1];
      if (!trigger)
        for (size_t k = i; k < end; ++k) {
          forA.contacts.push_back(
              {points[k].point, points[k].normal, points[k].separation, nullptr, nullptr});
          forB.contacts.push_back(
              {points[k].point, -points[k].normal, points[k].separation, nullptr, nullptr});
        }
    }
    i = end;
  }
  touching_.swap(touching);
}

void PhysicsWorld::DispatchEvents() {
  // What the callbacks are handed stays apart from what the next step collects.
  events_.swap(dispatching_);
  const size_t count = std::exchange(eventCount_, 0);
  for (size_t i = 0; i < count; ++i) {
    PendingEvent& e = dispatching_[i];
    Collider* self = e.self.Get();
    Collider* other = e.other.Get();
    if (!self || !other) continue;
    GameObject& object = self->GetGameObject();
    Rigidbody* body = self->body_;
    GameObject* bodyObject = body && &body->GetGameObject() != &object ? &body->GetGameObject() : nullptr;
    Handle<GameObject> bodyHandle(bodyObject);
    if (e.trigger) {
      Handle<Collider> otherHandle(other);
      auto call = [&](Component& c) {
        if (Collider* o = otherHandle.Get()) c.OnTriggerEnter(*o);
      };
      Deliver(object, call, found_, receivers_);
      continue;
    }
    Collision collision;
    collision.collider = other;
    collision.rigidbody = other->body_;
    collision.gameObject = &other->GetGameObject();
    collision.relativeVelocity = e.relativeVelocity;
    collision.contacts = std::move(e.contacts);
    for (ContactPoint& p : collision.contacts) {
      p.thisCollider = self;
      p.otherCollider = other;
    }
    auto call = [&](Component& c) { c.OnCollisionEnter(collision); };
    Deliver(object, call, found_, receivers_);
    if (GameObject* o = bodyHandle.Get()) Deliver(*o, call, found_, receivers_);
    e.contacts = std::move(collision.contacts);  // the slot keeps the buffer for later steps
  }
}

// ---- Queries ----

namespace {

// `Filter` is PhysicsWorld::QueryFilter.
template <class Filter>
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(btVector3 rayFrom, btVector3 rayTo, float rayLength, const Filter& queryFilter,
              std::vector<RaycastHit>* allHits)
      : from(rayFrom), to(rayTo), length(rayLength), filter(queryFilter), all(allHits) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return RayResultCallback::needsCollision(proxy) &&
           filter.Admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A compound shape reports the child it hit as the "triangle".
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = filter.Pick(r.m_collisionObject, child);
    if (!c) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace
                           ? r.m_hitNormalLocal
                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit{ToVec3(from.lerp(to, r.m_hitFraction)), ToVec3(normal.normalized()),
                   r.m_hitFraction * length, c, c->AttachedRigidbody()};
    if (all) {
      all->push_back(hit);
      return m_closestHitFraction;
    }
    best = hit;
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }

  btVector3 from, to;
  float length;
  const Filter& filter;
  std::vector<RaycastHit>* all;
  RaycastHit best;
};

}  // namespace

// Which colliders a query reports: those on the mask's layers, triggers only when asked for.
struct PhysicsWorld::QueryFilter {
  int layerMask;
  bool withTriggers;

  // The collider a query reached (the shape's child for a body), or null when the query skips it.
  Collider* Pick(const btCollisionObject* object, int child) const {
    Collider* c = ColliderOf(object, child);
    if (!c || !Layers::InMask(c->GetGameObject().Layer(), layerMask) || (c->trigger_ && !withTriggers))
      return nullptr;
    return c;
  }
  // Whether any of an object's colliders could pass Pick: objects that cannot are skipped before the
  // exact (and costly) shape test.
  bool Admits(const btCollisionObject* object) const {
    if (object->getUserIndex() == kColliderTag) return Pick(object, -1) != nullptr;
    if (object->getUserIndex() != kBodyTag) return false;
    const auto& children = static_cast<const Rigidbody*>(object->getUserPointer())->children_;
    for (int k = 0; k < static_cast<int>(children.size()); ++k)
      if (Pick(object, k)) return true;
    return false;
  }
};

bool PhysicsWorld::CastRay(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                           QueryTriggers triggers, RaycastHit* closest, std::vector<RaycastHit>* all) {
  const Vec3 dir = direction.Normalized();
  if (dir == Vec3::Zero() || !(maxDistance > 0)) return false;
  Flush();
  const float length = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  const QueryFilter filter{layerMask, triggers == QueryTriggers::Collide};
  RayCallback<QueryFilter> callback(from, to, length, filter, all);
  world_->rayTest(from, to, callback);
  if (closest && callback.hasHit()) *closest = callback.best;
  return callback.hasHit();
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggers triggers) {
  RaycastHit best;
  if (!CastRay(origin, direction, maxDistance, layerMask, triggers, &best, nullptr)) return false;
  if (hit) *hit = best;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 int layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  CastRay(origin, direction, maxDistance, layerMask, triggers, nullptr, &hits);
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->serial_ < y.collider->serial_;
  });
  return hits;
}

namespace {

template <class Filter>
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  explicit OverlapCallback(const Filter& queryFilter) : filter(queryFilter) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet keeps points that are merely close; only shapes that reach into the sphere count.
    if (cp.getDistance() > 0) return 0;
    const bool queryFirst = w0->getCollisionObject() == query;
    if (Collider* c = filter.Pick(queryFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                  queryFirst ? index1 : index0))
      found.push_back(c);
    return 0;
  }

  const btCollisionObject* query = nullptr;
  const Filter& filter;
  std::vector<Collider*> found;
};

// Gathers the broadphase proxies whose boxes meet the query's box.
template <class Filter>
struct BoundsCallback : btBroadphaseAabbCallback {
  BoundsCallback(const Filter& queryFilter, btVector3 boxLow, btVector3 boxHigh,
                 std::vector<Collider*>& found)
      : filter(queryFilter), low(boxLow), high(boxHigh), out(found) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderTag) {
      if (Collider* c = filter.Pick(object, -1)) out.push_back(c);
      return true;
    }
    if (object->getUserIndex() != kBodyTag) return true;
    // A body's shape is a compound of its colliders: each child has its own bounds.
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) {
      if (Collider* c = filter.Pick(object, 0)) out.push_back(c);
      return true;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int k = 0; k < compound->getNumChildShapes(); ++k) {
      Collider* c = filter.Pick(object, k);
      if (!c) continue;
      btVector3 childLow, childHigh;
      compound->getChildShape(k)->getAabb(object->getWorldTransform() * compound->getChildTransform(k),
                                          childLow, childHigh);
      if (TestAabbAgainstAabb2(low, high, childLow, childHigh)) out.push_back(c);
    }
    return true;
  }

  const Filter& filter;
  btVector3 low, high;
  std::vector<Collider*>& out;
};

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask,
                                                   QueryTriggers triggers) {
  if (!(radius >= 0)) return {};
  Flush();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  const QueryFilter filter{layerMask, triggers == QueryTriggers::Collide};
  OverlapCallback<QueryFilter> callback(filter);
  callback.query = &probe;
  world_->contactTest(&probe, callback);
  std::vector<Collider*>& found = callback.found;
  std::sort(found.begin(), found.end(),
            [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

void PhysicsWorld::CollidersInBounds(Vec3 low, Vec3 high, int layerMask, QueryTriggers triggers,
                                     std::vector<Collider*>& out) {
  out.clear();
  Flush();
  const QueryFilter filter{layerMask, triggers == QueryTriggers::Collide};
  BoundsCallback<QueryFilter> callback(filter, ToBt(low), ToBt(high), out);
  broadphase_->aabbTest(callback.low, callback.high, callback);
  std::sort(out.begin(), out.end(),
            [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace engine
