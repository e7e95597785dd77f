#include "engine/physics/DynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BodyRecord.h"

namespace engine {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  // Bullet hands its solver islands gathered until a group has this many constraints and manifolds
  // (128 by default). Our solver works on several islands of a group at once, so it wants groups of a few
  // large islands (a pile of ragdolls is about 250) while a group's bodies and rows still fit the cache.
  getSolverInfo().m_minimumSolverBatchSize = 1024;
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
