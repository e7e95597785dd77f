#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

namespace engine {

class JointConstraint;

// Bullet's sequential-impulse solver with two changes for our joints' rows:
// - soft rows use the exact soft update Δλ = (b − Jv − γλ) / (A + γ); Bullet's own treatment of softness
//   (λ·cfm with the rigid row's effective mass) diverges once γ·A⁻¹ reaches 1, which a stiff drive on a
//   heavy segment does at the game's step;
// - every row starts from the impulse it ended the last step with (Bullet warm-starts only contacts), so
//   that a standing body's chain of joints converges within the step's iterations instead of sagging and
//   creeping.
// - the rows are solved by our vector row functions (SimdRows) where the CPU has them, since the
//   system's Bullet is built with scalar rows only, and each iteration sweeps the pools in loops of our own
//   in Bullet's order (joint rows, contacts, friction), without its call per row and per constraint.
class SoftRowSolver : public btSequentialImpulseConstraintSolver {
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

 private:
  void InstallRows();

  struct OurRow {
    int pool;  // index in the non-contact pool
    JointConstraint* constraint;
    int row;
  };
  std::vector<OurRow> rows_;
  // Whether every constraint of the group is one of ours, which have no per-iteration work of their own
  // (Bullet's obsolete per-constraint solve) and so let the sweeps run the iteration.
  bool onlyOurJoints_ = false;
};

}  // namespace engine
