#include "engine/physics/SoftRowSolver.h"

#include <algorithm>

#include "engine/physics/JointConstraint.h"
#include "engine/physics/SimdRows.h"

namespace engine {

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
  onlyOurJoints_ = true;
  const bool warm = info.m_solverMode & SOLVER_USE_WARMSTARTING;
  // The rows of the constraints lie in the pool in the order of `constraints`, as Bullet converted them.
  int first = 0;
  for (int i = 0; i < numConstraints && i < m_tmpConstraintSizesPool.size(); ++i) {
    const int count = m_tmpConstraintSizesPool[i].m_numConstraintRows;
    if (constraints[i]->getUserConstraintType() != JointConstraint::kUserType) {
      onlyOurJoints_ = false;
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
  return result;
}

namespace {
btSolverConstraint* Rows(btConstraintArray& pool) {
  return pool.size() > 0 ? &pool[0] : nullptr;
}
}  // namespace

btScalar SoftRowSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  const RowSweeps* sweeps = SimdRows::Sweeps();
  // Other orders of the rows, rolling friction and Bullet's own constraints stay with Bullet's iteration.
  constexpr int kOtherOrders = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
  if (!sweeps || !onlyOurJoints_ || (info.m_solverMode & kOtherOrders) ||
      m_tmpSolverContactRollingFrictionConstraintPool.size() > 0 || m_tmpSolverBodyPool.size() == 0)
    return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds,
                                                                     numManifolds, constraints,
                                                                     numConstraints, info, debugDrawer);
  btSolverBody* solverBodies = &m_tmpSolverBodyPool[0];
  btScalar worst = sweeps->joints(solverBodies, Rows(m_tmpSolverNonContactConstraintPool),
                                  m_tmpSolverNonContactConstraintPool.size(), iteration, 0);
  if (iteration < info.m_numIterations) {
    worst = sweeps->contacts(solverBodies, Rows(m_tmpSolverContactConstraintPool),
                             m_tmpSolverContactConstraintPool.size(), worst);
    worst = sweeps->friction(solverBodies, Rows(m_tmpSolverContactFrictionConstraintPool),
                             m_tmpSolverContactFrictionConstraintPool.size(),
                             Rows(m_tmpSolverContactConstraintPool), worst);
  }
  return worst;
}

btScalar SoftRowSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                      const btContactSolverInfo& info) {
  for (const OurRow& r : rows_)
    r.constraint->StoreImpulse(r.row, m_tmpSolverNonContactConstraintPool[r.pool].m_appliedImpulse);
  rows_.clear();
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

}  // namespace engine
