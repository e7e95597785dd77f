#include <gtest/gtest.h>

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <random>

#include "engine/physics/SimdRows.h"

using engine::SimdRows;

namespace {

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
  std::uniform_real_distribution<float> scalar(0.1f, 2);
  for (int trial = 0; trial < 200; ++trial) {
    btSolverBody a[2], b[2];
    Fill(a[0], random, &rigid);
    Fill(b[0], random, c.staticBodyB ? nullptr : &rigid);
    a[1] = a[0];
    b[1] = b[0];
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

TEST(SimdRows, NameTheInstructionSetInUse) {
  const std::string set = SimdRows::InstructionSet();
  EXPECT_TRUE(set == "avx2" || set == "sse2" || set == "none") << set;
  EXPECT_EQ(set == "none", SimdRows::Generic() == nullptr);
}

}  // namespace
