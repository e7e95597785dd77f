#include "engine/physics/DynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BodyRecord.h"

namespace engine {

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
