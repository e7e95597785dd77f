#include <gtest/gtest.h>

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/IslandLanes.h"
#include "engine/physics/SimdRows.h"

using engine::IslandLanes;
using engine::LaneSweep;
using engine::SimdRows;

namespace {

// Bullet's own copy of a pool starts each body from an unset one, which GCC's release build warns about.
void CopyBodies(const btAlignedObjectArray<btSolverBody>& from, btAlignedObjectArray<btSolverBody>& to) {
  to.resizeNoInitialize(from.size());
  for (int i = 0; i < from.size(); ++i) to[i] = from[i];
}

struct RowCase {
  const char* name;
  bool lowerOnly;    // a contact row (no upper limit) or a clamped joint row
  float limit;       // the limits are ±limit
  bool staticBodyB;  // B has no rigid body: it takes no impulse
};

class SimdRowsTest : public testing::TestWithParam<RowCase> {};

btVector3 RandomVector(std::mt19937& random) {
  std::uniform_real_distribution<float> d(-2, 2);
  return {d(random), d(random), d(random)};
}

void Fill(btSolverBody& body, std::mt19937& random, btRigidBody* original) {
  body.m_deltaLinearVelocity = RandomVector(random);
  body.m_deltaAngularVelocity = RandomVector(random);
  body.m_linearFactor = btVector3(1, 1, 1);
  body.m_angularFactor = btVector3(1, 0.5f, 1);
  body.m_invMass = btVector3(0.5f, 0.5f, 0.5f);
  body.m_originalBody = original;
}

// A row's numbers, on no bodies yet and with no limits.
btSolverConstraint RandomRowValues(std::mt19937& random) {
  std::uniform_real_distribution<float> scalar(0.1f, 2);
  btSolverConstraint row;
  row.m_contactNormal1 = RandomVector(random);
  row.m_contactNormal2 = -row.m_contactNormal1;
  row.m_relpos1CrossNormal = RandomVector(random);
  row.m_relpos2CrossNormal = RandomVector(random);
  row.m_angularComponentA = RandomVector(random);
  row.m_angularComponentB = RandomVector(random);
  row.m_appliedImpulse = scalar(random) - 1;
  row.m_jacDiagABInv = scalar(random);
  row.m_rhs = scalar(random) * 3 - 3;
  row.m_cfm = scalar(random) * 0.1f;
  row.m_friction = scalar(random) * 0.5f;
  return row;
}

// Our vector rows give exactly what Bullet's scalar rows give, for the impulse, the bodies' velocity
// changes and the residual, so that a game plays the same with either.
TEST_P(SimdRowsTest, SolveARowAsBulletsScalarRowsDo) {
  const RowCase& c = GetParam();
  btSingleConstraintRowSolver ours = c.lowerOnly ? SimdRows::LowerLimit() : SimdRows::Generic();
  if (!ours) GTEST_SKIP() << "no vector rows on this CPU";
  btSequentialImpulseConstraintSolver bullet;
  btSingleConstraintRowSolver theirs = c.lowerOnly ? bullet.getScalarConstraintRowSolverLowerLimit()
                                                   : bullet.getScalarConstraintRowSolverGeneric();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
  btRigidBody rigid(info);
  std::mt19937 random(7);
  for (int trial = 0; trial < 200; ++trial) {
    btSolverBody a[2], b[2];
    Fill(a[0], random, &rigid);
    Fill(b[0], random, c.staticBodyB ? nullptr : &rigid);
    a[1] = a[0];
    b[1] = b[0];
    btSolverConstraint row = RandomRowValues(random);
    row.m_lowerLimit = -c.limit;
    row.m_upperLimit = c.lowerOnly ? SIMD_INFINITY : c.limit;
    btSolverConstraint theirRow = row;
    const btScalar ourResidual = ours(a[0], b[0], row);
    const btScalar theirResidual = theirs(a[1], b[1], theirRow);
    EXPECT_EQ(ourResidual, theirResidual) << trial;
    EXPECT_EQ(btScalar(row.m_appliedImpulse), btScalar(theirRow.m_appliedImpulse)) << trial;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(a[0].m_deltaLinearVelocity[k], a[1].m_deltaLinearVelocity[k]) << trial;
      EXPECT_EQ(a[0].m_deltaAngularVelocity[k], a[1].m_deltaAngularVelocity[k]) << trial;
      EXPECT_EQ(b[0].m_deltaLinearVelocity[k], b[1].m_deltaLinearVelocity[k]) << trial;
      EXPECT_EQ(b[0].m_deltaAngularVelocity[k], b[1].m_deltaAngularVelocity[k]) << trial;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SimdRowsTest,
                         testing::Values(RowCase{"JointRowWithinLimits", false, 1e9f, false},
                                         RowCase{"JointRowClampedBothWays", false, 0.3f, false},
                                         RowCase{"ContactRowAgainstAStaticBody", true, 0.0f, true},
                                         RowCase{"ContactRowBetweenBodies", true, 0.5f, false}),
                         [](const testing::TestParamInfo<RowCase>& paramInfo) {
                           return paramInfo.param.name;
                         });

// Bullet's solver with its pools open to the test, to run one real iteration of it.
class OpenSolver : public btSequentialImpulseConstraintSolver {
 public:
  using btSequentialImpulseConstraintSolver::m_orderFrictionConstraintPool;
  using btSequentialImpulseConstraintSolver::m_orderNonContactConstraintPool;
  using btSequentialImpulseConstraintSolver::m_orderTmpConstraintPool;
  using btSequentialImpulseConstraintSolver::m_tmpSolverBodyPool;
  using btSequentialImpulseConstraintSolver::m_tmpSolverContactConstraintPool;
  using btSequentialImpulseConstraintSolver::m_tmpSolverContactFrictionConstraintPool;
  using btSequentialImpulseConstraintSolver::m_tmpSolverNonContactConstraintPool;
  using btSequentialImpulseConstraintSolver::solveSingleIteration;
};

// Bodies of a solver group: 0 is static (no rigid body), 1 kinematic (in no island), the rest dynamic in
// `islands` islands.
constexpr int kBodies = 12;

int IslandBody(std::mt19937& random, int islands, int island) {
  std::uniform_int_distribution<int> member(0, (kBodies - 2) / islands - 1);
  return 2 + island + islands * member(random);
}

// A row on two bodies of `island`, or on one of them and the static or the kinematic body, either way round.
btSolverConstraint RandomRow(std::mt19937& random, int islands, int island) {
  btSolverConstraint row = RandomRowValues(random);
  row.m_solverBodyIdA = IslandBody(random, islands, island);
  const int other = std::uniform_int_distribution<int>(0, 2)(random);
  row.m_solverBodyIdB = other == 2 ? IslandBody(random, islands, island) : other;
  if (random() % 2) std::swap(row.m_solverBodyIdA, row.m_solverBodyIdB);
  // The kinematic body takes no impulse: no inverse mass, no inverse inertia in the row.
  if (row.m_solverBodyIdA == 1) row.m_angularComponentA.setZero();
  if (row.m_solverBodyIdB == 1) row.m_angularComponentB.setZero();
  return row;
}

void ExpectSameRows(const btConstraintArray& ours, const btConstraintArray& theirs) {
  ASSERT_EQ(ours.size(), theirs.size());
  for (int i = 0; i < ours.size(); ++i) {
    EXPECT_EQ(btScalar(ours[i].m_appliedImpulse), btScalar(theirs[i].m_appliedImpulse)) << i;
    EXPECT_EQ(ours[i].m_lowerLimit, theirs[i].m_lowerLimit) << i;
    EXPECT_EQ(ours[i].m_upperLimit, theirs[i].m_upperLimit) << i;
  }
}

struct SweepCase {
  const char* name;
  bool unitFactors;    // every body's factors 1, or some angular factors 0.5
  btScalar threshold;  // Bullet's least-squares residual threshold
  int islands;         // of the ten dynamic bodies
};

class SweepTest : public testing::TestWithParam<SweepCase> {};

// Joint, contact and friction rows of one or several islands, mixed in the pools, ordered by level (or,
// with a threshold, split into lanes by island) and swept together, end exactly as one of Bullet's own
// iterations with its scalar rows leaves them: the same rows skipped, the same impulses, friction limits,
// velocity changes and worst residual (with a threshold of 0, the same decision whether to stop).
TEST_P(SweepTest, SweepAsBulletsIterationDoes) {
  const SweepCase& c = GetParam();
  const LaneSweep sweep = SimdRows::Sweep();
  if (!sweep) GTEST_SKIP() << "no vector rows on this CPU";
  constexpr int kJointRows = 60, kContacts = 24;
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
  std::vector<std::unique_ptr<btRigidBody>> rigid;
  std::mt19937 random(11);
  OpenSolver bullet;
  for (int i = 0; i < kBodies; ++i) {
    rigid.push_back(std::make_unique<btRigidBody>(info));
    rigid.back()->setIslandTag(i < 2 ? -1 : 10 + (i - 2) % c.islands);
    btSolverBody& body = bullet.m_tmpSolverBodyPool.expandNonInitializing();
    Fill(body, random, i == 0 ? nullptr : rigid.back().get());
    if (c.unitFactors) body.m_angularFactor = btVector3(1, 1, 1);
    if (i < 2) body.m_deltaLinearVelocity = body.m_deltaAngularVelocity = btVector3(0, 0, 0);
    if (i == 1) body.m_invMass.setZero();
  }
  std::uniform_int_distribution<int> island(0, c.islands - 1);
  for (int i = 0; i < kJointRows; ++i) {
    btSolverConstraint& row = bullet.m_tmpSolverNonContactConstraintPool.expand();
    row = RandomRow(random, c.islands, island(random));
    row.m_lowerLimit = i % 3 == 0 ? -0.2f : -SIMD_INFINITY;
    row.m_upperLimit = i % 3 == 0 ? 0.2f : SIMD_INFINITY;
    row.m_overrideNumSolverIterations = i % 4 == 0 ? 2 : 10;  // some rows are done after two iterations
  }
  for (int i = 0; i < kContacts; ++i) {
    btSolverConstraint& row = bullet.m_tmpSolverContactConstraintPool.expand();
    row = RandomRow(random, c.islands, island(random));
    row.m_lowerLimit = 0;
    row.m_upperLimit = SIMD_INFINITY;
    if (i % 5 == 0) row.m_appliedImpulse = 0;  // its friction rows hold nothing
    for (int k = 0; k < 2; ++k) {
      btSolverConstraint& friction = bullet.m_tmpSolverContactFrictionConstraintPool.expand();
      friction = RandomRow(random, c.islands, 0);
      friction.m_solverBodyIdA = row.m_solverBodyIdA;
      friction.m_solverBodyIdB = row.m_solverBodyIdB;
      friction.m_angularComponentA = row.m_angularComponentA;
      friction.m_angularComponentB = row.m_angularComponentB;
      friction.m_frictionIndex = i;
    }
  }
  auto identity = [](btAlignedObjectArray<int>& order, int size) {
    for (int i = 0; i < size; ++i) order.push_back(i);
  };
  identity(bullet.m_orderNonContactConstraintPool, bullet.m_tmpSolverNonContactConstraintPool.size());
  identity(bullet.m_orderTmpConstraintPool, bullet.m_tmpSolverContactConstraintPool.size());
  identity(bullet.m_orderFrictionConstraintPool, bullet.m_tmpSolverContactFrictionConstraintPool.size());
  btContactSolverInfo solverInfo;
  solverInfo.m_numIterations = 10;
  for (int iteration : {1, 2}) {
    btAlignedObjectArray<btSolverBody> bodies;
    CopyBodies(bullet.m_tmpSolverBodyPool, bodies);
    btConstraintArray joints = bullet.m_tmpSolverNonContactConstraintPool;
    btConstraintArray contacts = bullet.m_tmpSolverContactConstraintPool;
    btConstraintArray friction = bullet.m_tmpSolverContactFrictionConstraintPool;
    const btScalar theirs =
        bullet.solveSingleIteration(iteration, nullptr, 0, nullptr, 0, nullptr, 0, solverInfo, nullptr);
    IslandLanes lanes;
    lanes.Build(bodies, joints, contacts, friction, c.threshold);
    const btScalar ours = sweep(lanes.Lanes(), iteration, true, c.threshold);
    lanes.WriteBack();
    if (c.threshold == 0)
      EXPECT_EQ(ours <= c.threshold, theirs <= c.threshold) << iteration;
    else
      EXPECT_EQ(ours, theirs) << iteration;
    ExpectSameRows(joints, bullet.m_tmpSolverNonContactConstraintPool);
    ExpectSameRows(contacts, bullet.m_tmpSolverContactConstraintPool);
    ExpectSameRows(friction, bullet.m_tmpSolverContactFrictionConstraintPool);
    for (int i = 0; i < kBodies; ++i)
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(bodies[i].m_deltaLinearVelocity[k], bullet.m_tmpSolverBodyPool[i].m_deltaLinearVelocity[k]);
        EXPECT_EQ(bodies[i].m_deltaAngularVelocity[k],
                  bullet.m_tmpSolverBodyPool[i].m_deltaAngularVelocity[k]);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, SweepTest,
                         testing::Values(SweepCase{"WithFactors", false, 0, 5},
                                         SweepCase{"UnitFactors", true, 0, 5},
                                         SweepCase{"OneIsland", true, 0, 1},
                                         SweepCase{"WithFactorsAndAThreshold", false, 1e-3f, 5},
                                         SweepCase{"UnitFactorsAndAThreshold", true, 1e-3f, 5}),
                         [](const testing::TestParamInfo<SweepCase>& paramInfo) {
                           return paramInfo.param.name;
                         });

struct StopCase {
  const char* name;
  std::vector<std::pair<btScalar, btScalar>> rows;  // each joint row's rhs and inverse effective mass
  bool stops;                                       // whether Bullet's iteration stops after it
};

class SweepStopTest : public testing::TestWithParam<StopCase> {};

// With Bullet's threshold of 0 an iteration stops when every row's residual squares to 0 in float: rows
// at rest, or an impulse change too small to square; a row without effective mass has a residual of NaN
// (0 / 0), which the rows after it hide again. The sweep comes to the same decision.
TEST_P(SweepStopTest, StopWhenBulletsIterationStops) {
  const StopCase& c = GetParam();
  const LaneSweep sweep = SimdRows::Sweep();
  if (!sweep) GTEST_SKIP() << "no vector rows on this CPU";
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
  btRigidBody rigid(info);
  rigid.setIslandTag(3);
  OpenSolver bullet;
  for (int i = 0; i < 2; ++i) {
    btSolverBody& body = bullet.m_tmpSolverBodyPool.expandNonInitializing();
    body.m_deltaLinearVelocity = body.m_deltaAngularVelocity = btVector3(0, 0, 0);
    body.m_linearFactor = body.m_angularFactor = btVector3(1, 1, 1);
    body.m_invMass = btVector3(1, 1, 1);
    body.m_originalBody = &rigid;
  }
  for (const auto& [rhs, jacDiagABInv] : c.rows) {
    btSolverConstraint& row = bullet.m_tmpSolverNonContactConstraintPool.expand();
    row = btSolverConstraint();
    row.m_contactNormal1 = btVector3(0, 1, 0);
    row.m_contactNormal2 = btVector3(0, -1, 0);
    row.m_relpos1CrossNormal = row.m_relpos2CrossNormal = btVector3(0, 0, 0);
    row.m_angularComponentA = row.m_angularComponentB = btVector3(0, 0, 0);
    row.m_appliedImpulse = 0;
    row.m_rhs = rhs;
    row.m_cfm = 0;
    row.m_jacDiagABInv = jacDiagABInv;
    row.m_lowerLimit = -SIMD_INFINITY;
    row.m_upperLimit = SIMD_INFINITY;
    row.m_overrideNumSolverIterations = 10;
    row.m_solverBodyIdA = 0;
    row.m_solverBodyIdB = 1;
    bullet.m_orderNonContactConstraintPool.push_back(bullet.m_orderNonContactConstraintPool.size());
  }
  btContactSolverInfo solverInfo;
  ASSERT_EQ(solverInfo.m_leastSquaresResidualThreshold, 0);
  btAlignedObjectArray<btSolverBody> bodies;
  CopyBodies(bullet.m_tmpSolverBodyPool, bodies);
  btConstraintArray joints = bullet.m_tmpSolverNonContactConstraintPool;
  btConstraintArray none;
  const btScalar theirs =
      bullet.solveSingleIteration(0, nullptr, 0, nullptr, 0, nullptr, 0, solverInfo, nullptr);
  EXPECT_EQ(theirs <= 0, c.stops);
  IslandLanes lanes;
  lanes.Build(bodies, joints, none, none, solverInfo.m_leastSquaresResidualThreshold);
  EXPECT_EQ(sweep(lanes.Lanes(), 0, true, solverInfo.m_leastSquaresResidualThreshold) <= 0, c.stops);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, SweepStopTest,
    testing::Values(StopCase{"RowsAtRest", {{0, 1}, {0, 0.5f}}, true},
                    StopCase{"ImpulseChangeTooSmallToSquare", {{0, 1}, {1e-30f, 2}}, true},
                    StopCase{"SmallImpulseChange", {{1e-20f, 1}, {0, 1}}, false},
                    StopCase{"LargeImpulseChange", {{0, 1}, {1, 0.5f}}, false},
                    StopCase{"LastRowWithoutEffectiveMass", {{0, 1}, {0, 0}}, false},
                    StopCase{"RowWithoutEffectiveMassThenRest", {{0, 0}, {0, 1}}, true},
                    StopCase{"ImpulseChangeWithoutEffectiveMass", {{1, 0}, {0, 1}}, false}),
    [](const testing::TestParamInfo<StopCase>& paramInfo) { return paramInfo.param.name; });

TEST(SimdRows, NameTheInstructionSetInUse) {
  const std::string set = SimdRows::InstructionSet();
  EXPECT_TRUE(set == "avx2" || set == "sse2" || set == "none") << set;
  EXPECT_EQ(set == "none", SimdRows::Generic() == nullptr);
}

}  // namespace
