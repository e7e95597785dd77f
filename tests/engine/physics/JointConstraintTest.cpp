#include <gtest/gtest.h>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/JointConstraint.h"

using engine::JointConstraint;
using engine::JointMotion;
using engine::JointSettings;

namespace {

struct LimitCase {
  int axis;     // 0 twist, 1 and 2 swing
  float angle;  // body A's rotation about that axis, radians
  bool row;     // a limit row: within the margin (0.05) of the ±0.5 limit, or past it
};

class LimitRows : public testing::TestWithParam<LimitCase> {};

// A limit row switches on exactly at the margin, whether the angle is far inside its limits (and need not
// be worked out) or close to them.
TEST_P(LimitRows, SwitchOnAtTheMargin) {
  const LimitCase& c = GetParam();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr, btVector3(1, 1, 1));
  btRigidBody a(info), b(info);
  btVector3 axis(0, 0, 0);
  axis[c.axis] = 1;
  a.setWorldTransform(btTransform(btQuaternion(axis, c.angle)));
  JointSettings s;
  for (int i = 0; i < 3; ++i) {
    s.linear[i] = JointMotion::Free;
    s.angular[i] = JointMotion::Free;
  }
  s.angular[c.axis] = JointMotion::Limited;
  s.lowTwist = -0.5f;
  s.highTwist = 0.5f;
  s.swingY = s.swingZ = 0.5f;
  JointConstraint joint(a, b, s);
  EXPECT_EQ(joint.Plan(), c.row ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(All, LimitRows,
                         testing::Values(LimitCase{0, 0, false}, LimitCase{0, 0.3f, false},
                                         LimitCase{0, 0.449f, false}, LimitCase{0, 0.451f, true},
                                         LimitCase{0, -0.449f, false}, LimitCase{0, -0.451f, true},
                                         LimitCase{0, 2.5f, true}, LimitCase{1, 0.2f, false},
                                         LimitCase{1, 0.449f, false}, LimitCase{1, 0.451f, true},
                                         LimitCase{2, -0.449f, false}, LimitCase{2, -0.451f, true},
                                         LimitCase{2, -3, true}));

}  // namespace
