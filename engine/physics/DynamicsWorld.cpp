#include "engine/physics/DynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "engine/physics/BodyRecord.h"

namespace engine {

namespace {

uint32_t LinkBit(const btCollisionObject* object) {
  const uint64_t spread = (reinterpret_cast<uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull;
  return 1u << (spread >> 59);
}

// Sums up the bodies the body's joints without collisions link it to (Bullet keeps just those joints).
void SumLinks(btRigidBody& body) {
  if (&body == &btTypedConstraint::getFixedBody()) return;  // the world's anchor, in no pair
  uint32_t links = 0;
  for (int i = 0; i < body.getNumConstraintRefs(); ++i) {
    const btTypedConstraint* c = body.getConstraintRef(i);
    links |= LinkBit(&c->getRigidBodyA() == &body ? &c->getRigidBodyB() : &c->getRigidBodyA());
  }
  body.setUserIndex2(static_cast<int>(links));
}

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  // Bullet hands its solver islands gathered until a group has this many constraints and manifolds
  // (128 by default). Our solver works on several islands of a group at once, so it wants groups of a few
  // large islands (a pile of ragdolls is about 250) while a group's bodies and rows still fit the cache.
  getSolverInfo().m_minimumSolverBatchSize = 1024;
}

bool DynamicsWorld::MayBeLinked(const btCollisionObject* a, const btCollisionObject* b) {
  return (static_cast<uint32_t>(a->getUserIndex2()) & LinkBit(b)) ||
         (static_cast<uint32_t>(b->getUserIndex2()) & LinkBit(a));
}

void DynamicsWorld::addConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) {
  btDiscreteDynamicsWorld::addConstraint(constraint, disableCollisionsBetweenLinkedBodies);
  SumLinks(constraint->getRigidBodyA());
  SumLinks(constraint->getRigidBodyB());
}

void DynamicsWorld::removeConstraint(btTypedConstraint* constraint) {
  btDiscreteDynamicsWorld::removeConstraint(constraint);
  SumLinks(constraint->getRigidBodyA());
  SumLinks(constraint->getRigidBodyB());
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isActive() || body->isKinematicObject()) continue;
    const btScalar cap = BodyRecord::AngularSpeedCap(*body);
    const btVector3& w = body->getAngularVelocity();
    const btScalar speed2 = w.length2();
    if (speed2 > cap * cap) body->setAngularVelocity(w * (cap / btSqrt(speed2)));
  }
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

}  // namespace engine
