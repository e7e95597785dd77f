#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/ParentFrames.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/JointRecord.h"
#include "engine/physics/LayerDispatcher.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SoftRowSolver.h"

namespace engine {

using bt::ToBt;
using bt::ToVec3;

namespace {

// Bullet keeps at most this many points in one contact manifold.
constexpr size_t kManifoldPoints = 4;
// Contact and trigger events one step can hand out without growing its lists (two per touching pair).
constexpr size_t kEventSlots = 64;
// Bodies, colliders and joints of a busy level, so that those joining in play grow no list.
constexpr size_t kReservedMembers = 1024;

// Rays are cast as segments; "no limit" becomes this length.
constexpr float kLongestRay = 10000;

// Materials combine as the average of the two, not Bullet's product.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) / 2;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) / 2;
}

uint64_t PairKey(uint32_t sa, uint32_t sb) {
  return sa < sb ? (uint64_t(sa) << 32 | sb) : (uint64_t(sb) << 32 | sa);
}

uint32_t SerialOf(const Collider* collider) {
  return ColliderRecord::Of(*collider).Serial();
}

// The world Current found last and the engine it belongs to. An engine's modules are only ever added, so
// its first PhysicsWorld stays its first until the engine goes, taking the world with it (whose
// destructor forgets it here): Current, which every query and physics component asks, need not search
// the engine's modules each time.
struct FoundWorld {
  const Engine* engine = nullptr;
  PhysicsWorld* world = nullptr;
};
FoundWorld g_found;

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
  // Event slots made up front, each with room for a whole manifold: a contact in play takes one that is
  // ready.
  for (std::vector<PendingEvent>* slots : {&events_, &dispatching_}) {
    slots->resize(kEventSlots);
    for (PendingEvent& e : *slots) e.contacts.reserve(kManifoldPoints);
  }
  found_.reserve(16);
  receivers_.reserve(16);
  reattaching_.reserve(64);
  leaving_.reserve(64);
  bodies_.reserve(kReservedMembers);
  colliders_.reserve(kReservedMembers);
  joints_.reserve(kReservedMembers);
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

PhysicsWorld::~PhysicsWorld() {
  if (g_found.world == this) g_found = {};
  while (!joints_.empty()) RemoveJoint(*joints_.back());
  while (!colliders_.empty()) RemoveCollider(*colliders_.back());
  while (!bodies_.empty()) RemoveBody(*bodies_.back());
}

PhysicsWorld& PhysicsWorld::Current() {
  const Engine* engine = Engine::HasCurrent() ? &Engine::Current() : nullptr;
  if (engine && engine == g_found.engine) return *g_found.world;
  PhysicsWorld* world = engine ? engine->GetModule<PhysicsWorld>() : nullptr;
  if (!world)
    throw std::logic_error(
        "physics needs the PhysicsWorld module: call engine.AddModule<PhysicsWorld>() first");
  g_found = {engine, world};
  return *world;
}

Vec3 PhysicsWorld::Gravity() const {
  return ToVec3(world_->getGravity());
}
void PhysicsWorld::SetGravity(Vec3 gravity) {
  world_->setGravity(ToBt(gravity));
  for (BodyRecord* b : bodies_) b->Owner().WakeUp();
}

int PhysicsWorld::SolverIterations() const {
  return world_->getSolverInfo().m_numIterations;
}
void PhysicsWorld::SetSolverIterations(int iterations) {
  world_->getSolverInfo().m_numIterations = std::max(1, iterations);
}

// ---- Membership ----

void PhysicsWorld::AddBody(BodyRecord& body) {
  FlushNeeded();
  body.Join(*this, *world_, *emptyShape_);
  bodies_.push_back(&body);
  bodiesUnsorted_ = true;
  ReattachColliders(body.Owner().GetGameObject());
}

void PhysicsWorld::RemoveBody(BodyRecord& body) {
  FlushNeeded();
  std::erase(bodies_, &body);
  body.Leave();
  // Its colliders go to the next body up, or become static; those on objects going inactive just leave.
  body.Owner().GetGameObject().GetComponentsInChildren(leaving_, true);
  for (Collider* c : leaving_) {
    ColliderRecord& record = ColliderRecord::Of(*c);
    if (record.World() != this || record.Body() != &body) continue;
    if (c->GetGameObject().ActiveInHierarchy())
      Reattach(record);
    else
      record.Detach();
  }
  body.ForgetColliders();
}

void PhysicsWorld::AddCollider(ColliderRecord& collider) {
  collider.Join(*this, *world_);
  colliders_.push_back(&collider);
  collider.Attach(FindOwner(collider));
}

void PhysicsWorld::RemoveCollider(ColliderRecord& collider) {
  collider.Detach();
  std::erase(colliders_, &collider);
  collider.Leave();
  ForgetContacts(collider.Serial());
}

void PhysicsWorld::AddJoint(JointRecord& joint) {
  FlushNeeded();
  joint.Join(*this, *world_);
  joints_.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(JointRecord& joint) {
  FlushNeeded();
  joint.Leave();
  std::erase(joints_, &joint);
}

BodyRecord* PhysicsWorld::FindOwner(const ColliderRecord& collider) const {
  for (const Transform* t = &collider.Owner().GetTransform(); t; t = t->Parent())
    if (Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>()) {
      BodyRecord& record = BodyRecord::Of(*body);
      if (record.World() == this) return &record;
    }
  return nullptr;
}

void PhysicsWorld::ReattachColliders(GameObject& root) {
  root.GetComponentsInChildren(reattaching_);
  for (Collider* c : reattaching_) {
    ColliderRecord& record = ColliderRecord::Of(*c);
    if (record.World() == this && FindOwner(record) != record.Body()) Reattach(record);
  }
}

void PhysicsWorld::Reattach(ColliderRecord& collider) {
  collider.Detach();
  collider.Attach(FindOwner(collider));
}

void PhysicsWorld::ForgetContacts(uint32_t serial) {
  std::erase_if(touching_,
                [serial](uint64_t key) { return uint32_t(key >> 32) == serial || uint32_t(key) == serial; });
}

// ---- Identification ----

ColliderRecord* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
  if (BodyRecord* body = BodyRecord::Of(object)) return body->ColliderAt(childIndex);
  return ColliderRecord::Of(object);
}

Vec3 PhysicsWorld::StepStartVelocity(const btCollisionObject* object, Vec3 point) {
  const BodyRecord* body = BodyRecord::Of(object);
  return body ? body->StepStartVelocity(point) : Vec3::Zero();
}

// ---- Stepping ----

void PhysicsWorld::Flush() {
  // Every query flushes too, and most find nothing to do: the bodies and joints are read only when a
  // record said there may be something.
  const bool flushed = std::exchange(flushed_, true);
  if (!flushed)
    for (BodyRecord* b : bodies_)
      if (b->ShapeDirty()) b->Rebuild();
  if (bodiesUnsorted_) {
    // Stable, like std::stable_sort, but in place: the bodies are mostly in order already (a body made in
    // play comes last), and std::stable_sort would take a buffer from the heap.
    const auto shallower = [](const BodyRecord* x, const BodyRecord* y) {
      return Depth(x->Owner().GetTransform()) < Depth(y->Owner().GetTransform());
    };
    for (auto it = bodies_.begin(); it != bodies_.end(); ++it)
      std::rotate(std::upper_bound(bodies_.begin(), it, *it, shallower), it, it + 1);
    bodiesUnsorted_ = false;
  }
  if (!flushed)
    for (JointRecord* j : joints_)
      if (!j->Connected()) j->TryConnect();
}

void PhysicsWorld::SyncBodies() {
  ParentFrames frames;
  for (BodyRecord* b : bodies_) b->SyncFromObject(frames);
}

void PhysicsWorld::SyncColliders() {
  for (ColliderRecord* c : colliders_)
    if (!c->Follow()) Reattach(*c);
}

void PhysicsWorld::SyncTransforms() {
  Flush();
  SyncBodies();
  SyncColliders();
}

void PhysicsWorld::ApplyMoves(float dt) {
  for (BodyRecord* b : bodies_) b->ApplyMove(dt);
}

void PhysicsWorld::RecordStepStart() {
  for (BodyRecord* b : bodies_) b->RecordStepStart();
}

void PhysicsWorld::WriteBack() {
  ParentFrames frames;
  for (BodyRecord* b : bodies_) b->WriteBack(frames);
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
      const ColliderRecord* c0 = ColliderOf(o0, pt.m_index0);
      const ColliderRecord* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Touching: overlapping, or stopped at the surface by the solver (which leaves a small gap).
      const bool touches = pt.getDistance() <= 0 || pt.getAppliedImpulse() > 0;
      points.push_back({PairKey(c0->Serial(), c1->Serial()),
                        static_cast<uint32_t>(m) << 3 | static_cast<uint32_t>(i) << 1 | (touches ? 1u : 0u)});
    }
  }
  std::sort(points.begin(), points.end(), [](const PointRef& x, const PointRef& y) {
    return x.key != y.key ? x.key < y.key : x.place < y.place;
  });

  std::vector<uint64_t>& touching = touchingNext_;
  touching.clear();
  for (size_t i = 0; i < points.size();) {
    size_t end = i;
    bool overlap = false;
    while (end < points.size() && points[end].key == points[i].key) overlap |= (points[end++].place & 1) != 0;
    const uint64_t key = points[i].key;
    const bool wasTouching = std::binary_search(touching_.begin(), touching_.end(), key);
    // A pair starts touching when its shapes meet and stays so while Bullet keeps its contact points.
    if (overlap || wasTouching) touching.push_back(key);
    if (overlap && !wasTouching) {
      const PointDetail first = DetailAt(points[i].place);
      Collider& a = first.a->Owner();
      Collider& b = first.b->Owner();
      const bool trigger = a.IsTrigger() || b.IsTrigger();
      const size_t slot = AddEvent(&a, &b, trigger, first.relativeVelocity);
      AddEvent(&b, &a, trigger, -first.relativeVelocity);
      PendingEvent& forA = events_[slot];
      PendingEvent& forB = events_[slot + 1];
      if (!trigger)
        for (size_t k = i; k < end; ++k) {
          const PointDetail p = k == i ? first : DetailAt(points[k].place);
          forA.contacts.push_back({p.point, p.normal, p.separation, nullptr, nullptr});
          forB.contacts.push_back({p.point, -p.normal, p.separation, nullptr, nullptr});
        }
    }
    i = end;
  }
  touching_.swap(touching);
}

PhysicsWorld::PointDetail PhysicsWorld::DetailAt(uint32_t place) const {
  const btPersistentManifold* manifold =
      dispatcher_->getManifoldByIndexInternal(static_cast<int>(place >> 3));
  const btManifoldPoint& pt = manifold->getContactPoint(static_cast<int>(place >> 1 & 3));
  const btCollisionObject* o0 = manifold->getBody0();
  const btCollisionObject* o1 = manifold->getBody1();
  PointDetail d;
  d.a = ColliderOf(o0, pt.m_index0);
  d.b = ColliderOf(o1, pt.m_index1);
  const btVector3 at = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
  Vec3 v0 = StepStartVelocity(o0, ToVec3(at));
  Vec3 v1 = StepStartVelocity(o1, ToVec3(at));
  d.normal = ToVec3(pt.m_normalWorldOnB);  // from body 1 towards body 0
  if (d.b->Serial() < d.a->Serial()) {
    std::swap(d.a, d.b);
    std::swap(v0, v1);
    d.normal = -d.normal;
  }
  d.point = ToVec3(at);
  d.separation = pt.getDistance();
  d.relativeVelocity = v0 - v1;
  return d;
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
    Rigidbody* body = self->AttachedRigidbody();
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
    collision.rigidbody = other->AttachedRigidbody();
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
    ColliderRecord* record = ColliderOf(object, child);
    if (!record) return nullptr;
    Collider& c = record->Owner();
    if (!Layers::InMask(c.GetGameObject().Layer(), layerMask) || (c.IsTrigger() && !withTriggers))
      return nullptr;
    return &c;
  }
  // Whether any of an object's colliders could pass Pick: objects that cannot are skipped before the
  // exact (and costly) shape test.
  bool Admits(const btCollisionObject* object) const {
    if (const BodyRecord* body = BodyRecord::Of(object)) {
      for (int k = 0; k < body->ChildCount(); ++k)
        if (Pick(object, k)) return true;
      return false;
    }
    return Pick(object, -1) != nullptr;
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
    return SerialOf(x.collider) < SerialOf(y.collider);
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
    if (!BodyRecord::Of(object)) {
      if (Collider* c = filter.Pick(object, -1)) out.push_back(c);  // a collider's own object
      return true;
    }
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
            [](const Collider* x, const Collider* y) { return SerialOf(x) < SerialOf(y); });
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
            [](const Collider* x, const Collider* y) { return SerialOf(x) < SerialOf(y); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace engine
