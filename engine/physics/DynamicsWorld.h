#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

// Bullet's world with each body's angular speed capped before its pose is integrated, as the game's
// bodies expect (7 rad/s unless set otherwise), its islands handed to the solver in large groups, and each
// body's joints that turn collisions off summed up for the pair rules.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration);

  // Whether a joint may keep the two objects from colliding. Each body keeps, in its second user index, a
  // bit (one of 32, picked by address) for every body a joint without collisions links it to; a pair
  // whose bits miss each other's masks is linked by none, which tells most pairs apart without reading
  // their bodies' joints. Objects that are no bodies, and bodies never joined, may be linked to anything.
  static bool MayBeLinked(const btCollisionObject* a, const btCollisionObject* b);

  void addConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) override;
  void removeConstraint(btTypedConstraint* constraint) override;

 protected:
  void integrateTransforms(btScalar timeStep) override;
};

}  // namespace engine
