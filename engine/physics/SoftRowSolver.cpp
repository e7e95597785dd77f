#include "engine/physics/SoftRowSolver.h"

#include <algorithm>

#include "engine/physics/JointConstraint.h"
#include "engine/physics/SimdRows.h"

namespace engine {

SoftRowSolver::SoftRowSolver() {
  joints_.reserve(IslandLanes::kRoomRows);
  warmRows_.reserve(IslandLanes::kRoomRows);
}

void SoftRowSolver::InstallRows() {
  if (btSingleConstraintRowSolver generic = SimdRows::Generic())
    m_resolveSingleConstraintRowGeneric = generic;
  if (btSingleConstraintRowSolver lower = SimdRows::LowerLimit())
    m_resolveSingleConstraintRowLowerLimit = lower;
}

namespace {

// What a row needs of one of its bodies, the same for each of the joint's rows.
struct BodyTerms {
  BodyTerms(const btRigidBody& rigid, const btSolverBody& body)
      : invInertia(rigid.getInvInertiaTensorWorld()),
        angularFactor(rigid.getAngularFactor()),
        invMass(rigid.getInvMass()),
        linear(rigid.getLinearVelocity() +
               (body.m_originalBody ? body.m_externalForceImpulse : btVector3(0, 0, 0))),
        angular(rigid.getAngularVelocity() +
                (body.m_originalBody ? body.m_externalTorqueImpulse : btVector3(0, 0, 0))) {}
  // Copies, which the rows' writes cannot change.
  btMatrix3x3 invInertia;
  btVector3 angularFactor;
  btScalar invMass;
  btVector3 linear, angular;  // the velocities with the step's external impulses
};

// btSolverBody::internalApplyImpulse for a row with no linear part. The linear change it would add is
// exactly zero, and a body's velocity change, which starts at +0 and only gains sums, is never −0: adding
// the zero changes nothing.
void Turn(btSolverBody& body, const btVector3& angularComponent, btScalar impulse) {
  if (body.m_originalBody) body.m_deltaAngularVelocity += angularComponent * (impulse * body.m_angularFactor);
}

}  // namespace

btScalar SoftRowSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info,
                                                     btIDebugDraw* debugDrawer) {
  joints_.clear();
  warmRows_.clear();
  onlyOurJoints_ = true;
  btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  // Bullet's setup puts its own row functions back at every step.
  InstallRows();
  for (const WarmRow& warm : warmRows_) {
    const btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[warm.index];
    btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
    btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
    if (warm.angular) {
      Turn(a, c.m_angularComponentA, c.m_appliedImpulse);
      Turn(b, c.m_angularComponentB, c.m_appliedImpulse);
    } else {
      a.internalApplyImpulse(c.m_contactNormal1 * a.internalGetInvMass(), c.m_angularComponentA,
                             c.m_appliedImpulse);
      b.internalApplyImpulse(c.m_contactNormal2 * b.internalGetInvMass(), c.m_angularComponentB,
                             c.m_appliedImpulse);
    }
  }
  // Our iteration sweeps the rows in Bullet's order; other orders, rolling friction and Bullet's own
  // constraints (which may have per-iteration work of their own) keep Bullet's iteration.
  constexpr int kOtherOrders = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
  sweep_ = onlyOurJoints_ && !(info.m_solverMode & kOtherOrders) &&
                   m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
                   m_tmpSolverBodyPool.size() > 0
               ? SimdRows::Sweep()
               : nullptr;
  if (sweep_)
    lanes_.Build(m_tmpSolverBodyPool, m_tmpSolverNonContactConstraintPool, m_tmpSolverContactConstraintPool,
                 m_tmpSolverContactFrictionConstraintPool, info.m_leastSquaresResidualThreshold);
  return result;
}

void SoftRowSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info) {
  // Bullet's steps, in its order: every constraint readied, then sized, then its rows written; but our
  // joints plan their rows as they are written, while the joint is at hand (planning reads only the bodies'
  // poses), with room kept for the most rows they can have.
  const auto ours = [](const btTypedConstraint* c) {
    return c->getUserConstraintType() == JointConstraint::kUserType;
  };
  for (int i = 0; i < numConstraints; ++i) {
    if (!ours(constraints[i])) constraints[i]->buildJacobian();  // ours has nothing to build
    constraints[i]->internalSetAppliedImpulse(0);
  }
  m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
  int room = 0;
  for (int i = 0; i < numConstraints; ++i) {
    btTypedConstraint* c = constraints[i];
    btTypedConstraint::btConstraintInfo1& size = m_tmpConstraintSizesPool[i];
    if (btJointFeedback* feedback = c->getJointFeedback()) {
      feedback->m_appliedForceBodyA.setZero();
      feedback->m_appliedTorqueBodyA.setZero();
      feedback->m_appliedForceBodyB.setZero();
      feedback->m_appliedTorqueBodyB.setZero();
    }
    if (!ours(c)) onlyOurJoints_ = false;
    size.nub = 0;
    if (!c->isEnabled())
      size.m_numConstraintRows = 0;
    else if (ours(c))
      size.m_numConstraintRows = JointConstraint::kMostRows;
    else
      c->getInfo1(&size);
    room += size.m_numConstraintRows;
  }
  m_tmpSolverNonContactConstraintPool.resizeNoInitialize(room);
  int first = 0;
  for (int i = 0; i < numConstraints; ++i) {
    btTypedConstraint* c = constraints[i];
    btTypedConstraint::btConstraintInfo1& size = m_tmpConstraintSizesPool[i];
    auto* joint = ours(c) ? static_cast<JointConstraint*>(c) : nullptr;
    if (joint && size.m_numConstraintRows) size.m_numConstraintRows = joint->Plan();
    if (size.m_numConstraintRows) {
      const int a = getOrInitSolverBody(c->getRigidBodyA(), info.m_timeStep);
      const int b = getOrInitSolverBody(c->getRigidBodyB(), info.m_timeStep);
      if (joint)
        ConvertJoint(*joint, first, size.m_numConstraintRows, a, b, info);
      else
        convertJoint(&m_tmpSolverNonContactConstraintPool[first], c, size, a, b, info);
    }
    if (joint) joint->ForgetImpulses();
    first += size.m_numConstraintRows;
  }
  m_tmpSolverNonContactConstraintPool.resizeNoInitialize(first);
}

// Bullet's convertJoint for our rows, with the same operations in the same order for every field, then the
// soft update and the warm start.
void SoftRowSolver::ConvertJoint(JointConstraint& joint, int first, int count, int bodyA, int bodyB,
                                 const btContactSolverInfo& info) {
  const int iterations = joint.getOverrideNumSolverIterations() > 0 ? joint.getOverrideNumSolverIterations()
                                                                    : info.m_numIterations;
  m_maxOverrideNumSolverIterations = std::max(m_maxOverrideNumSolverIterations, iterations);
  const BodyTerms a(joint.getRigidBodyA(), m_tmpSolverBodyPool[bodyA]);
  const BodyTerms b(joint.getRigidBodyB(), m_tmpSolverBodyPool[bodyB]);
  const JointConstraint::StepTerms step(1.f / info.m_timeStep, info.m_erp);
  const btScalar breaking = joint.getBreakingImpulseThreshold();
  const bool warm = info.m_solverMode & SOLVER_USE_WARMSTARTING;
  for (int j = 0; j < count; ++j) {
    const JointConstraint::RowValues v = joint.Values(j, step);
    // Bullet works these products out twice, for the angular components and for the effective mass.
    const btVector3 turnA = a.invInertia * v.angularA;
    const btVector3 turnB = b.invInertia * v.angularB;
    btScalar sum, velocityA, velocityB;
    if (v.angular) {
      // The linear terms are exactly zero: without them only a zero sum could change, in its sign, which
      // gives no effective mass either way, and a zero velocity, which leaves the same velocity error.
      sum = turnA.dot(v.angularA) + turnB.dot(v.angularB);
      velocityA = v.angularA.dot(a.angular);
      velocityB = v.angularB.dot(b.angular);
    } else {
      sum = (v.linearA * a.invMass).dot(v.linearA);
      sum += turnA.dot(v.angularA);
      sum += (v.linearB * b.invMass).dot(v.linearB);
      sum += turnB.dot(v.angularB);
      velocityA = v.linearA.dot(a.linear) + v.angularA.dot(a.angular);
      velocityB = v.linearB.dot(b.linear) + v.angularB.dot(b.angular);
    }
    btScalar jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? 1.f / sum : 0.f;
    const btScalar velocityError = 0.f - (velocityA + velocityB) * info.m_damping;
    btScalar rhs = v.error * jacDiagABInv + velocityError * jacDiagABInv;
    btScalar cfm = 0;
    if (v.soft && jacDiagABInv > 0) {
      // Bullet's rhs = (b − Jv)/A and jacDiagABInv = 1/A; the soft row wants both over A + γ.
      const btScalar rigid = 1 / jacDiagABInv;
      const btScalar inverse = 1 / (rigid + v.softness);
      rhs *= rigid * inverse;
      cfm = v.softness * inverse;
      jacDiagABInv = inverse;
    }
    const btScalar lower = v.lower <= -breaking ? -breaking : v.lower;
    const btScalar upper = v.upper >= breaking ? breaking : v.upper;
    btScalar impulse = 0;
    if (warm) {
      const btScalar last = std::clamp(joint.LastImpulse(j) * info.m_warmstartingFactor, lower, upper);
      if (last != 0) {
        impulse = last;
        warmRows_.push_back({first + j, v.angular});
      }
    }
    btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[first + j];
    c.m_relpos1CrossNormal = v.angularA;
    c.m_contactNormal1 = v.linearA;
    c.m_relpos2CrossNormal = v.angularB;
    c.m_contactNormal2 = v.linearB;
    c.m_angularComponentA = turnA * a.angularFactor;
    c.m_angularComponentB = turnB * b.angularFactor;
    c.m_appliedPushImpulse = 0;
    c.m_appliedImpulse = impulse;
    c.m_friction = 0;
    c.m_jacDiagABInv = jacDiagABInv;
    c.m_rhs = rhs;
    c.m_cfm = cfm;
    c.m_lowerLimit = lower;
    c.m_upperLimit = upper;
    c.m_rhsPenetration = 0;
    c.m_originalContactPoint = &joint;
    c.m_overrideNumSolverIterations = iterations;
    c.m_frictionIndex = 0;
    c.m_solverBodyIdA = bodyA;
    c.m_solverBodyIdB = bodyB;
  }
  joints_.push_back({&joint, first, count});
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
  for (const OurJoint& j : joints_)
    for (int r = 0; r < j.count; ++r)
      j.joint->StoreImpulse(r, m_tmpSolverNonContactConstraintPool[j.first + r].m_appliedImpulse);
  joints_.clear();
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

}  // namespace engine
