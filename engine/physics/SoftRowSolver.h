#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

#include "engine/physics/IslandLanes.h"

namespace engine {

class JointConstraint;

// Bullet's sequential-impulse solver with these changes for our joints' rows:
// - it writes our joints' rows itself, in one pass and without Bullet's generic conversion (its calls
//   through the constraint, the cleared rows, the strided writes), with Bullet's arithmetic, so that the
//   rows are exactly those Bullet's conversion gives, with the changes below;
// - soft rows use the exact soft update Δλ = (b − Jv − γλ) / (A + γ); Bullet's own treatment of softness
//   (λ·cfm with the rigid row's effective mass) diverges once γ·A⁻¹ reaches 1, which a stiff drive on a
//   heavy segment does at the game's step;
// - every row starts from the impulse it ended the last step with (Bullet warm-starts only contacts), so
//   that a standing body's chain of joints converges within the step's iterations instead of sagging and
//   creeping.
// - the rows are solved by our vector row functions (SimdRows) where the CPU has them, since the
//   system's Bullet is built with scalar rows only; each iteration sweeps the pools in a loop of our own,
//   without Bullet's call per row and per constraint, several independent rows at once (IslandLanes),
//   each body's rows in Bullet's order, so that the bodies end exactly as Bullet's iteration leaves them.
class SoftRowSolver : public btSequentialImpulseConstraintSolver {
 public:
  SoftRowSolver();

 protected:
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                        btPersistentManifold** manifolds, int numManifolds,
                                        btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds,
                                btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
  btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                         const btContactSolverInfo& info) override;
  void convertJoints(btTypedConstraint** constraints, int numConstraints,
                     const btContactSolverInfo& info) override;

 private:
  void InstallRows();
  // Writes the rows of one of our joints from `first` in the non-contact pool.
  void ConvertJoint(JointConstraint& joint, int first, int count, int bodyA, int bodyB,
                    const btContactSolverInfo& info);

  // Our joints' rows in the non-contact pool.
  struct OurJoint {
    JointConstraint* joint;
    int first, count;
  };
  std::vector<OurJoint> joints_;
  // The rows starting from a warm impulse, in the pool: it is applied after the contacts' own.
  struct WarmRow {
    int index;
    bool angular;  // no linear part
  };
  std::vector<WarmRow> warmRows_;
  bool onlyOurJoints_ = true;
  // This group's iteration, or null for Bullet's, and its rows in the order it solves them.
  LaneSweep sweep_ = nullptr;
  IslandLanes lanes_;
};

}  // namespace engine
