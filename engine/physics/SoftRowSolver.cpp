#include "engine/physics/SoftRowSolver.h"

#include <algorithm>

#include "engine/physics/JointConstraint.h"
#include "engine/physics/SimdRows.h"

namespace engine {

SoftRowSolver::SoftRowSolver() {
  rows_.reserve(IslandLanes::kRoomRows);
}

void SoftRowSolver::InstallRows() {
  if (btSingleConstraintRowSolver generic = SimdRows::Generic())
    m_resolveSingleConstraintRowGeneric = generic;
  if (btSingleConstraintRowSolver lower = SimdRows::LowerLimit())
    m_resolveSingleConstraintRowLowerLimit = lower;
}

btScalar SoftRowSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info,
                                                     btIDebugDraw* debugDrawer) {
  btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  // Bullet's setup puts its own row functions back at every step.
  InstallRows();
  rows_.clear();
  bool onlyOurJoints = true;
  const bool warm = info.m_solverMode & SOLVER_USE_WARMSTARTING;
  // The rows of the constraints lie in the pool in the order of `constraints`, as Bullet converted them.
  int first = 0;
  for (int i = 0; i < numConstraints && i < m_tmpConstraintSizesPool.size(); ++i) {
    const int count = m_tmpConstraintSizesPool[i].m_numConstraintRows;
    if (constraints[i]->getUserConstraintType() != JointConstraint::kUserType) {
      onlyOurJoints = false;
      first += count;
      continue;
    }
    auto* joint = static_cast<JointConstraint*>(constraints[i]);
    for (const auto& soft : joint->SoftRows()) {
      if (soft.row >= count) continue;
      btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[first + soft.row];
      if (c.m_jacDiagABInv <= 0) continue;
      // Bullet built rhs = (b − Jv)/A and jacDiagABInv = 1/A; the soft row wants both over A + γ.
      const btScalar a = 1 / c.m_jacDiagABInv;
      const btScalar inverse = 1 / (a + soft.softness);
      c.m_rhs *= a * inverse;
      c.m_cfm = soft.softness * inverse;
      c.m_jacDiagABInv = inverse;
    }
    for (int r = 0; r < count; ++r) {
      btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[first + r];
      rows_.push_back({first + r, joint, r});
      if (!warm) continue;
      const btScalar impulse =
          std::clamp(joint->LastImpulse(r) * info.m_warmstartingFactor, c.m_lowerLimit, c.m_upperLimit);
      if (impulse == 0) continue;
      c.m_appliedImpulse = impulse;
      btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
      btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
      a.internalApplyImpulse(c.m_contactNormal1 * a.internalGetInvMass(), c.m_angularComponentA, impulse);
      b.internalApplyImpulse(c.m_contactNormal2 * b.internalGetInvMass(), c.m_angularComponentB, impulse);
    }
    joint->ForgetImpulses();
    first += count;
  }
  // Our iteration sweeps the rows in Bullet's order; other orders, rolling friction and Bullet's own
  // constraints (which may have per-iteration work of their own) keep Bullet's iteration.
  constexpr int kOtherOrders = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
  sweep_ = onlyOurJoints && !(info.m_solverMode & kOtherOrders) &&
                   m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
                   m_tmpSolverBodyPool.size() > 0
               ? SimdRows::Sweep()
               : nullptr;
  if (sweep_)
    lanes_.Build(m_tmpSolverBodyPool, m_tmpSolverNonContactConstraintPool, m_tmpSolverContactConstraintPool,
                 m_tmpSolverContactFrictionConstraintPool);
  return result;
}

btScalar SoftRowSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  if (!sweep_)
    return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds,
                                                                     numManifolds, constraints,
                                                                     numConstraints, info, debugDrawer);
  return sweep_(lanes_.Lanes(), iteration, iteration < info.m_numIterations,
                info.m_leastSquaresResidualThreshold);
}

btScalar SoftRowSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                      const btContactSolverInfo& info) {
  if (sweep_) lanes_.WriteBack();
  for (const OurRow& r : rows_)
    r.constraint->StoreImpulse(r.row, m_tmpSolverNonContactConstraintPool[r.pool].m_appliedImpulse);
  rows_.clear();
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

}  // namespace engine
