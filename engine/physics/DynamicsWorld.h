#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

// Bullet's world with each body's angular speed capped before its pose is integrated, as the game's
// bodies expect (7 rad/s unless set otherwise), and its islands handed to the solver in large groups.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration);

 protected:
  void integrateTransforms(btScalar timeStep) override;
};

}  // namespace engine
