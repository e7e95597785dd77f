#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;

namespace engine {

class BodyRecord;
class Collider;
class ColliderRecord;
class DynamicsWorld;
class JointRecord;
class LayerDispatcher;
class SoftRowSolver;

// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// The physics service (engine.AddModule<PhysicsWorld>()): rigid bodies, colliders and joints of the
// running engine, stepped once per physics step. A step brings bodies and static colliders to the poses of
// their objects when those were moved, steps the simulation, writes the bodies' poses back to their
// objects, then calls OnCollisionEnter for pairs that started touching and OnTriggerEnter for colliders
// that started overlapping a trigger, once per begin. Queries see the world as of the last step, plus
// whatever joined it since.
class PhysicsWorld : public EngineModule {
 public:
  static constexpr int kDefaultSolverIterations = 20;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's world; throws std::logic_error (naming the fix) when it has none.
  static PhysicsWorld& Current();

  void Simulate(float dt) override;

  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);
  int SolverIterations() const;
  void SetSolverIterations(int iterations);

  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggers triggers);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                     QueryTriggers triggers);
  // The colliders that reach inside the sphere, in the order they were enabled.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggers triggers);
  // The colliders whose bounding boxes meet the box from `low` to `high`, in the order they were enabled,
  // into `out` (cleared first). Only the broadphase and each collider's own bounds are consulted, with no
  // exact shape test: for callers that test the shapes themselves, every step, without allocating.
  void CollidersInBounds(Vec3 low, Vec3 high, int layerMask, QueryTriggers triggers,
                         std::vector<Collider*>& out);
  // Brings bodies and static colliders to their objects' current poses now (each step does it first).
  void SyncTransforms();

  int BodyCount() const { return static_cast<int>(bodies_.size()); }

  // The physics components join and leave through their records (BodyRecord.h and its neighbours, which
  // only the physics layer includes).
  void AddBody(BodyRecord& body);
  void RemoveBody(BodyRecord& body);
  void AddCollider(ColliderRecord& collider);
  void RemoveCollider(ColliderRecord& collider);
  // Detaches the collider and attaches it again, to the body that owns it now.
  void Reattach(ColliderRecord& collider);
  void AddJoint(JointRecord& joint);
  void RemoveJoint(JointRecord& joint);
  // A body's shape needs building, or a joint is disconnected or set anew (so that it may now connect):
  // the next step or query has work to do before it runs.
  void FlushNeeded() { flushed_ = false; }

 private:
  struct QueryFilter;
  // One contact point of the step, gathered and sorted by pair before events are made. Only what tells
  // the pairs apart is kept: the point's details are read again for the few pairs that start touching.
  struct PointRef {
    uint64_t key;
    // Where Bullet keeps it, manifold index << 3 | point index << 1, which also keeps Bullet's order
    // within a pair; its lowest bit says whether the point touches.
    uint32_t place;
  };
  // One contact point as the events tell it, from the collider with the smaller serial.
  struct PointDetail {
    ColliderRecord* a;
    ColliderRecord* b;
    Vec3 point;
    Vec3 normal;  // from b towards a
    float separation;
    Vec3 relativeVelocity;  // a's minus b's
  };
  struct PendingEvent {
    Handle<Collider> self;
    Handle<Collider> other;
    bool trigger;
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
  };

  // The nearest body in this world up the collider's hierarchy, null for none.
  BodyRecord* FindOwner(const ColliderRecord& collider) const;
  void ReattachColliders(GameObject& root);
  void ForgetContacts(uint32_t serial);

  void Flush();
  void SyncBodies();
  void SyncColliders();
  void ApplyMoves(float dt);
  void RecordStepStart();
  void WriteBack();
  void CollectEvents();
  // The details of the point at `place` (a PointRef's); it is one whose two colliders are distinct.
  PointDetail DetailAt(uint32_t place) const;
  void DispatchEvents();

  bool CastRay(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggers triggers,
               RaycastHit* closest, std::vector<RaycastHit>* all);
  // Takes the next event slot; returns its index in events_.
  size_t AddEvent(Collider* self, Collider* other, bool trigger, Vec3 relativeVelocity);
  // The collider a Bullet object stands for; for a body, the collider behind the child of its shape.
  static ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex);
  static Vec3 StepStartVelocity(const btCollisionObject* object, Vec3 point);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<LayerDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<SoftRowSolver> solver_;
  std::unique_ptr<DynamicsWorld> world_;
  std::unique_ptr<btCollisionShape> emptyShape_;

  std::vector<BodyRecord*> bodies_;  // parents before children, so that writing poses back nests right
  std::vector<ColliderRecord*> colliders_;
  std::vector<JointRecord*> joints_;
  bool bodiesUnsorted_ = false;
  // No body's shape is dirty and no joint could connect that did not at the last Flush.
  bool flushed_ = false;
  std::vector<uint64_t> touching_;  // collider pairs touching after the last step, sorted
  // The events of the last step are the first eventCount_; the slots past them keep their contact
  // buffers for the next steps, as do the other per-step scratch buffers.
  std::vector<PendingEvent> events_;
  size_t eventCount_ = 0;
  std::vector<PendingEvent> dispatching_;
  std::vector<PointRef> points_;
  std::vector<uint64_t> touchingNext_;
  std::vector<Component*> found_;
  std::vector<Handle<Component>> receivers_;
  // The colliders under a body joining (ReattachColliders) or leaving (RemoveBody) the world.
  std::vector<Collider*> reattaching_;
  std::vector<Collider*> leaving_;
};

}  // namespace engine
