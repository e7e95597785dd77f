/*
 * Checks that SoftRowSolver turns joints into the same solver rows as Bullet's own conversion,
 * apart from softened drive rows and the warm start. The fixture builds three moving bodies and
 * five constraints; Conversion derives from the solver to reach its pools, converts by either
 * route and copies the rows out. The test then edits Bullet's rows into the expected ones, using
 * each joint's own terms and stored impulses, and compares field by field. The order of the
 * conversions matters, because ours uses up the stored impulses.
 */
#include <gtest/gtest.h>

#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/JointConstraint.h"
#include "engine/physics/SoftRowSolver.h"

using engine::JointConstraint;
using engine::JointMotion;
using engine::JointSettings;
using engine::SoftRowSolver;

namespace {

// Converts a group's constraints into rows the solver's way (our rows for our joints) or Bullet's own.
class Conversion : public SoftRowSolver {
 public:
  // Copies taken out of the solver's pools, which the next Run overwrites. Rows lie in constraint
  // order and sizes has one entry per constraint, so the rows of constraint i start at the sum of
  // the sizes before it.
  struct Result {
    std::vector<btSolverConstraint> rows;
    std::vector<int> sizes;
    int solverBodies, maxIterations;
  };

  // Does by hand the part of a solve that makes rows, without iterating. Bodies go before joints,
  // since a row names its two bodies by their index in the solver body pool.
  Result Run(bool bullets, std::vector<btCollisionObject*>& bodies,
             std::vector<btTypedConstraint*>& constraints, const btContactSolverInfo& info) {
    m_tmpSolverBodyPool.resizeNoInitialize(0);
    // The solver body that stands for the world is made on demand and its index kept here; an
    // index from the former run would point into a pool that has since been emptied.
    m_fixedBodyId = -1;
    // A running maximum over the constraints, so each run has to start it from zero.
    m_maxOverrideNumSolverIterations = 0;
    convertBodies(bodies.data(), static_cast<int>(bodies.size()), info);
    // The qualified name bypasses the virtual call; a plain convertJoints would land in our
    // override.
    if (bullets)
      btSequentialImpulseConstraintSolver::convertJoints(constraints.data(),
                                                         static_cast<int>(constraints.size()), info);
    else
      convertJoints(constraints.data(), static_cast<int>(constraints.size()), info);
    Result result{{}, {}, m_tmpSolverBodyPool.size(), m_maxOverrideNumSolverIterations};
    for (int i = 0; i < m_tmpSolverNonContactConstraintPool.size(); ++i)
      result.rows.push_back(m_tmpSolverNonContactConstraintPool[i]);
    for (int i = 0; i < m_tmpConstraintSizesPool.size(); ++i)
      result.sizes.push_back(m_tmpConstraintSizesPool[i].m_numConstraintRows);
    // A body's companion id is its index in the solver body pool. Bullet clears it at the end of a
    // solve, a step Run does not reach, so it is cleared here.
    for (btCollisionObject* body : bodies) body->setCompanionId(-1);
    return result;
  }
};

// The fields of two rows that differ in any bit (the padding aside).
std::string Differences(const btSolverConstraint& a, const btSolverConstraint& b) {
  struct Field {
    const char* name;
    size_t offset, size;
  };
// Takes name, offset and size from the one member name, so the three cannot disagree.
#define FIELD(f)                                                       \
  Field {                                                              \
#f, offsetof(btSolverConstraint, f), sizeof(btSolverConstraint::f) \
  }
  const Field fields[] = {FIELD(m_relpos1CrossNormal),
                          FIELD(m_contactNormal1),
                          FIELD(m_relpos2CrossNormal),
                          FIELD(m_contactNormal2),
                          FIELD(m_angularComponentA),
                          FIELD(m_angularComponentB),
                          FIELD(m_appliedPushImpulse),
                          FIELD(m_appliedImpulse),
                          FIELD(m_friction),
                          FIELD(m_jacDiagABInv),
                          FIELD(m_rhs),
                          FIELD(m_cfm),
                          FIELD(m_lowerLimit),
                          FIELD(m_upperLimit),
                          FIELD(m_rhsPenetration),
                          FIELD(m_originalContactPoint),
                          FIELD(m_overrideNumSolverIterations),
                          FIELD(m_frictionIndex),
                          FIELD(m_solverBodyIdA),
                          FIELD(m_solverBodyIdB)};
#undef FIELD
  std::string differences;
  const auto* x = reinterpret_cast<const unsigned char*>(&a);
  const auto* y = reinterpret_cast<const unsigned char*>(&b);
  // Compares bytes, not values: 0 and -0 count as different, and the fourth component of each
  // btVector3 is compared too.
  for (const Field& f : fields)
    if (std::memcmp(x + f.offset, y + f.offset, f.size) != 0) differences += std::string(" ") + f.name;
  return differences;
}

// Bodies in awkward poses and motions, and joints whose every kind of row is in use.
class SoftRowSolverTest : public testing::Test {
 protected:
  void SetUp() override {
    const btVector3 inertia[] = {{0.4f, 0.7f, 0.2f}, {1.3f, 0.5f, 0.9f}, {0.1f, 0.1f, 0.3f}};
    for (int i = 0; i < 3; ++i) {
      // Masses are 1.5, 2.5 and 3.5. Rows need only mass and inertia, so there is no motion state
      // or shape.
      btRigidBody::btRigidBodyConstructionInfo made(1.5f + i, nullptr, nullptr, inertia[i]);
      auto& body = bodies_.emplace_back(std::make_unique<btRigidBody>(made));
      body->setWorldTransform(btTransform(btQuaternion(btVector3(0.3f, 1, -0.2f * i).normalized(), 0.4f + i),
                                          btVector3(i * 0.9f, 1 + 0.1f * i, -0.3f * i)));
      // The world-space inertia depends on the rotation just set, and setting the transform does
      // not refresh it.
      body->updateInertiaTensor();
      body->setLinearVelocity(btVector3(0.5f - i, 2.0f, 0.25f * i));
      body->setAngularVelocity(btVector3(-1.5f, 0.75f * i, 3.0f));
      // Forces are left pending on the body, so that their effect over the step enters the
      // right-hand side of the rows.
      body->applyCentralForce(btVector3(0, -9.8f * (1.5f + i), 4));
      body->applyTorque(btVector3(0.2f, 0, -0.1f * i));
      objects_.push_back(body.get());
    }
    // Body 2 cannot be turned about y and responds by half about z, so the rows' angular
    // components have to honour the factor.
    bodies_[2]->setAngularFactor(btVector3(1, 0, 0.5f));

    JointSettings locked;  // everything locked, frames off the centres
    locked.frameA.setOrigin(btVector3(0.45f, 0.1f, 0));
    locked.frameB.setOrigin(btVector3(-0.45f, 0, 0.2f));
    locked.frameB.setRotation(btQuaternion(btVector3(0, 0, 1), 0.3f));
    Add(std::make_unique<JointConstraint>(*bodies_[1], *bodies_[0], locked));

    JointSettings limbs = locked;  // every axis limited, with drives
    for (int i = 0; i < 3; ++i) {
      limbs.linear[i] = JointMotion::Limited;
      limbs.angular[i] = JointMotion::Limited;
    }
    limbs.linearLimit = 0.001f;  // limits closer than their margins: every limited axis has a row
    limbs.lowTwist = 0.01f;
    limbs.highTwist = 0.02f;
    limbs.swingY = 0.01f;
    limbs.swingZ = 0.01f;
    limbs.twistDrive = {300, 5, 40};
    limbs.swingDrive = {150, 2};
    limbs.target = btQuaternion(btVector3(1, 1, 0).normalized(), 0.5f);
    limbs.driveSpeedLimit = 2;
    Add(std::make_unique<JointConstraint>(*bodies_[2], *bodies_[1], limbs));

    // Bullet's own constraint among ours keeps Bullet's conversion.
    Add(std::make_unique<btPoint2PointConstraint>(*bodies_[0], *bodies_[2], btVector3(0, 0.5f, 0),
                                                  btVector3(0.2f, 0, 0)));

    // With all six axes free, the only rows left are those of the drives.
    JointSettings root;  // tied to the world, turned by drives alone
    for (JointMotion& m : root.angular) m = JointMotion::Free;
    for (JointMotion& m : root.linear) m = JointMotion::Free;
    root.twistDrive = {800, 20};
    root.swingDrive = {800, 20};
    root.frameB = bodies_[2]->getWorldTransform();
    auto world = std::make_unique<JointConstraint>(*bodies_[2], root);
    world->setOverrideNumSolverIterations(25);
    // Bullet narrows a row's limits to the breaking threshold, here ±3, so a large stored impulse
    // must be clamped to that as well.
    world->setBreakingImpulseThreshold(3);
    Add(std::move(world));

    // A disabled constraint gets no rows but keeps its entry in sizes, so indices still match the
    // constraint list.
    auto off = std::make_unique<JointConstraint>(*bodies_[0], *bodies_[1], locked);
    off->setEnabled(false);
    Add(std::move(off));

    info_.m_timeStep = 1.f / 60;
  }

  void Add(std::unique_ptr<btTypedConstraint> c) {
    constraints_.push_back(c.get());
    owned_.push_back(std::move(c));
  }

  // Members are destroyed in reverse order, so the constraints go before the bodies they refer to.
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> owned_;
  std::vector<btCollisionObject*> objects_;
  std::vector<btTypedConstraint*> constraints_;
  btContactSolverInfo info_;
};

// Our joints' rows are exactly the rows Bullet's conversion makes of them, to the bit, but for the soft
// update of the drive rows (rhs and effective mass over A + γ) and the impulse each row starts from (the
// last step's, scaled and clamped to the row's limits).
TEST_F(SoftRowSolverTest, JointRowsAreBulletsRowsSoftenedAndWarmStarted) {
  Conversion conversion;
  // A first conversion plans the rows; the impulses the joints then store are the warm start of the next.
  const Conversion::Result planned = conversion.Run(false, objects_, constraints_, info_);
  // Moderate values of both signs, and huge ones that must hit a limit. With Bullet's default warm
  // starting factor of 0.85, 3.5 becomes 2.975, while 1e6 on the joint with the breaking threshold
  // is cut to at most 3.
  const float stored[] = {3.5f, -0.25f, 1e6f, -1e6f, 0.75f};
  for (size_t i = 0; i < constraints_.size(); ++i)
    if (constraints_[i]->getUserConstraintType() == JointConstraint::kUserType)
      for (int r = 0; r < planned.sizes[i]; ++r)
        static_cast<JointConstraint*>(constraints_[i])->StoreImpulse(r, stored[r % 5]);

  // Must run before our conversion: the loop below still reads LastImpulse, which ours clears when
  // it takes the warm start.
  Conversion::Result bullet = conversion.Run(true, objects_, constraints_, info_);
  const JointConstraint::StepTerms step(1.f / info_.m_timeStep, info_.m_erp);
  int first = 0, softRows = 0, limitRows = 0, warmRows = 0;
  for (size_t i = 0; i < constraints_.size(); ++i) {
    if (constraints_[i]->getUserConstraintType() == JointConstraint::kUserType) {
      auto* joint = static_cast<JointConstraint*>(constraints_[i]);
      for (int r = 0; r < bullet.sizes[i]; ++r) {
        btSolverConstraint& row = bullet.rows[static_cast<size_t>(first + r)];
        const JointConstraint::RowValues v = joint->Values(r, step);
        if (v.soft) {
          ++softRows;
          // Bullet leaves the inverse at zero for a row that can move neither body, and the next
          // line divides by it.
          ASSERT_GT(row.m_jacDiagABInv, 0);
          const btScalar a = 1 / row.m_jacDiagABInv;
          // Bullet's rhs is already divided by A, so multiplying by A/(A + γ) leaves it divided by
          // A + γ. With A = 2 and γ = 0.5, inverse is 0.4, rhs shrinks to 0.8 of itself and cfm is
          // 0.2. Rows are compared to the bit, so regrouping these float operations can fail the
          // test.
          const btScalar inverse = 1 / (a + v.softness);
          row.m_rhs *= a * inverse;
          row.m_cfm = v.softness * inverse;
          row.m_jacDiagABInv = inverse;
        }
        if (v.lower == 0 || v.upper == 0) ++limitRows;
        const btScalar impulse = std::clamp(joint->LastImpulse(r) * info_.m_warmstartingFactor,
                                            row.m_lowerLimit, row.m_upperLimit);
        // An impulse clamped to zero, as when a one-sided row is given the wrong sign, leaves
        // Bullet's row untouched and is not counted as warm.
        if (impulse != 0) {
          row.m_appliedImpulse = impulse;
          ++warmRows;
        }
      }
    }
    // Advances for Bullet's own constraint too, whose rows sit between those of our joints.
    first += bullet.sizes[i];
  }
  // Guards against a test that passes with nothing to check. The limbs and the root each drive
  // twist and swing, three soft rows apiece.
  ASSERT_EQ(softRows, 6);
  ASSERT_GE(limitRows, 6) << "limits closer than their margins: every limited axis has a row";
  ASSERT_GT(warmRows, 0);

  Conversion::Result ours = conversion.Run(false, objects_, constraints_, info_);
  EXPECT_EQ(ours.sizes, bullet.sizes);
  EXPECT_EQ(ours.solverBodies, bullet.solverBodies) << "the world's fixed body once";
  EXPECT_EQ(ours.maxIterations, 25);
  EXPECT_EQ(ours.maxIterations, bullet.maxIterations);
  ASSERT_EQ(ours.rows.size(), bullet.rows.size());
  for (size_t r = 0; r < ours.rows.size(); ++r)
    EXPECT_EQ(Differences(ours.rows[r], bullet.rows[r]), "") << "row " << r;
  // The warm start is taken once: the impulses are forgotten until the solver stores new ones.
  Conversion::Result again = conversion.Run(false, objects_, constraints_, info_);
  for (const btSolverConstraint& row : again.rows) EXPECT_EQ(row.m_appliedImpulse, 0);
}

}  // namespace
