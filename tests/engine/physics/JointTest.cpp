/*
 * Attaches bodies to the world or to each other with fixed and configurable joints, runs fixed
 * steps, and judges the joints by the poses that result. The tests that set a drive target share
 * one order: build the joint, let it run for a step or more, set the target, then wait and compare
 * rotations. Others cover swing limits, collision between joined bodies, and joints that are
 * added, destroyed or left without a body during play.
 */
#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace engine;
using physicstest::PhysicsScene;

namespace {

class JointTest : public PhysicsScene {};

TEST_F(JointTest, FixedJointHoldsUntilRemoved) {
  Rigidbody* lamp = Body(Box("Lamp", {0, 5, 0}));
  // No connected body is set, so the joint holds the lamp to the world.
  FixedJoint* joint = lamp->GetGameObject().AddComponent<FixedJoint>();
  Steps(50);
  EXPECT_NEAR(lamp->Position().y, 5, 0.01f);
  EXPECT_TRUE(joint->IsConnected());
  Destroy(joint);
  // 25 steps are 0.5 s, a free fall of about 1.2 units, enough to pass below 4.
  Steps(25);
  EXPECT_LT(lamp->Position().y, 4);
}

TEST_F(JointTest, JoinedBodiesDoNotCollideUntilTheJointGoes) {
  Rigidbody* a = Body(Box("A", {0, 0, 0}));
  Rigidbody* b = Body(Box("B", {0.5f, 0, 0}));  // overlapping by half
  a->SetUseGravity(false);
  b->SetUseGravity(false);
  auto* joint = b->GetGameObject().AddComponent<FixedJoint>();
  joint->SetConnectedBody(a);
  Steps(30);
  // If the joined cubes still collided, they would be driven towards a distance of 1, or the joint
  // and the contact would fight each other.
  EXPECT_NEAR(Vec3::Distance(a->Position(), b->Position()), 0.5f, 0.01f);
  // Only one of two equal masses gets the speed, so the pair's centre moves at about 1 unit per
  // second, some 0.6 units in 30 steps.
  a->SetVelocity({0, 0, 2});  // off the pair's centre: the pair drifts and spins as one
  Steps(30);
  EXPECT_GT(a->Position().z, 0.5f);
  EXPECT_NEAR(Vec3::Distance(a->Position(), b->Position()), 0.5f, 0.01f);
  EXPECT_LT(Quat::Angle(a->Rotation(), b->Rotation()), 0.5f);
  Destroy(joint);
  Steps(30);
  // Two unit cubes lying face to face have their centres 1 apart; 0.95 leaves room for contacts
  // that are still settling.
  EXPECT_GT(Vec3::Distance(a->Position(), b->Position()), 0.95f) << "collision pushes them apart";
}

struct TargetCase {
  Vec3 restEuler;    // the body's rotation when the joint is made
  Vec3 targetEuler;  // the target rotation q
};

class DriveTargets : public JointTest, public ::testing::WithParamInterface<TargetCase> {};

// The drive pulls the body towards R0 · q⁻¹ relative to the world.
TEST_P(DriveTargets, PullTheBodyTowardsRestTimesInverseTarget) {
  GameObject* o = Box("Driven", {0, 2, 0});
  o->GetTransform().SetRotation(Quat::Euler(GetParam().restEuler));
  Rigidbody* body = Body(o);
  body->SetUseGravity(false);
  auto* joint = o->AddComponent<ConfigurableJoint>();
  joint->SetAngularXDrive({800, 10});
  joint->SetAngularYZDrive({800, 10});
  Steps(2);
  const Quat target = Quat::Euler(GetParam().targetEuler);
  joint->SetTargetRotation(target);
  Steps(100);
  // The target enters inverted: from rest at identity, a target of 90 degrees about y turns the
  // body to -90. Because of the order of the product, the inverse target applies in the rest
  // frame: rest (0, 45, 0) with target (0, 0, 30) gives 45 about y, then -30 about the body's own
  // z.
  const Quat expected = Quat::Euler(GetParam().restEuler) * target.Inverse();
  EXPECT_LT(Quat::Angle(body->Rotation(), expected), 1.0f);
  // Gravity is off and the drives should only turn the body, so its height must not change.
  EXPECT_NEAR(body->Position().y, 2, 1e-3f);
}

// The last case asks for a half turn, the largest possible error, where both ways round are
// equally long.
INSTANTIATE_TEST_SUITE_P(All, DriveTargets,
                         ::testing::Values(TargetCase{{0, 0, 0}, {0, 90, 0}},
                                           TargetCase{{0, 0, 0}, {40, 0, 0}},
                                           TargetCase{{0, 45, 0}, {0, 0, 30}},
                                           TargetCase{{20, 0, 10}, {0, 180, 0}}));

TEST_F(JointTest, DriveTargetIsRelativeToTheConnectedBody) {
  Rigidbody* base = Body(Box("Base", {0, 0, 0}));
  // A kinematic base isn't pushed back by the drive, so its rotation stays exactly as commanded.
  base->SetKinematic(true);
  Rigidbody* arm = Body(Box("Arm", {0, 1.5f, 0}));
  auto* joint = arm->GetGameObject().AddComponent<ConfigurableJoint>();
  joint->SetConnectedBody(base);
  // In world space the anchor is at 1.5 - 0.75 = 0.75, midway between the facing sides of the
  // cubes at 0.5 and 1.
  joint->SetAnchor({0, -0.75f, 0});
  joint->SetXMotion(JointMotion::Locked);
  joint->SetYMotion(JointMotion::Locked);
  joint->SetZMotion(JointMotion::Locked);
  joint->SetAngularXDrive({2000, 50});
  joint->SetAngularYZDrive({2000, 50});
  Steps(5);
  base->MoveRotation(Quat::Euler(0, 90, 0));
  joint->SetTargetRotation(Quat::Euler(0, 0, -30));
  Steps(150);
  // The base's turn comes first because the joint's rest frame is carried round with the base. The
  // target of -30 about z then shows up as +30.
  EXPECT_LT(Quat::Angle(arm->Rotation(), Quat::Euler(0, 90, 0) * Quat::Euler(0, 0, 30)), 2.0f);
  // The anchor stays on the base's top.
  EXPECT_NEAR(Vec3::Distance(arm->GetTransform().TransformPoint({0, -0.75f, 0}), {0, 0.75f, 0}), 0, 0.01f);
}

TEST_F(JointTest, DriveForceIsCapped) {
  Rigidbody* weak = Body(Box("Weak", {0, 2, 0}));
  weak->SetUseGravity(false);
  auto* joint = weak->GetGameObject().AddComponent<ConfigurableJoint>();
  // The third value caps the drive. With stiffness 5000 and a 90 degree error, an uncapped drive
  // would ask for a torque in the thousands.
  joint->SetAngularYZDrive({5000, 0, 0.5f});
  joint->SetAngularXDrive({5000, 0, 0.5f});
  Steps(1);
  joint->SetTargetRotation(Quat::Euler(0, 90, 0));
  Steps(10);
  // 0.5 N·m on a unit cube (inertia 1/6) turns it by at most ½·3·t² = 0.06 rad in 0.2 s.
  EXPECT_LT(Quat::Angle(weak->Rotation(), Quat::Identity()), 4.0f);
  // The bound of 0.06 rad is about 3.4 degrees, just under the upper check of 4. This lower check
  // proves that the drive acts at all.
  EXPECT_GT(Quat::Angle(weak->Rotation(), Quat::Identity()), 1.0f);
}

TEST_F(JointTest, LimitsHoldAPendulum) {
  Rigidbody* bob = Body(Box("Bob", {0, 1, 0}, {0.2f, 2, 0.2f}));
  auto* joint = bob->GetGameObject().AddComponent<ConfigurableJoint>();
  joint->SetAnchor({0, 1, 0});  // hangs from its top, at (0, 2, 0)
  joint->SetXMotion(JointMotion::Locked);
  joint->SetYMotion(JointMotion::Locked);
  joint->SetZMotion(JointMotion::Locked);
  joint->SetAngularXMotion(JointMotion::Limited);
  joint->SetAngularXLimits(-30, 30);
  joint->SetAngularYMotion(JointMotion::Locked);
  joint->SetAngularZMotion(JointMotion::Locked);
  Steps(1);
  bob->SetAngularVelocity({6, 0, 0});
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    // The bob swings back, so the widest angle has to be gathered step by step; the pivot is
    // checked along the way for the same reason.
    widest = std::max(widest, Vec3::Angle(bob->GetTransform().Up(), Vec3::Up()));
    EXPECT_NEAR(Vec3::Distance(bob->GetTransform().TransformPoint({0, 1, 0}), {0, 2, 0}), 0, 0.02f);
  }
  // More than 25 shows that the swing came close to the 30 degree limit, and 33 allows a small
  // overshoot.
  EXPECT_GT(widest, 25.0f);
  EXPECT_LT(widest, 33.0f);
  EXPECT_NEAR(bob->GetTransform().Right().x, 1, 1e-3f) << "the locked axes kept it in its plane";
}

TEST_F(JointTest, JointAddedDuringPlayTakesItsFrameThen) {
  Rigidbody* body = Body(Box("Body", {0, 3, 0}));
  body->SetUseGravity(false);
  body->SetAngularVelocity({0, 2, 0});
  // At 2 rad/s, 0.4 s turns the body by roughly 45 degrees, so its present rotation can't be
  // mistaken for the one it started with.
  Steps(20);
  const Quat then = body->Rotation();
  auto* joint = body->GetGameObject().AddComponent<ConfigurableJoint>();
  joint->SetAngularXDrive({1000, 30});
  joint->SetAngularYZDrive({1000, 30});
  Steps(100);
  EXPECT_LT(Quat::Angle(body->Rotation(), then), 2.0f) << "held where it was when the joint came";
  EXPECT_LT(body->AngularVelocity().Magnitude(), 0.05f);
}

TEST_F(JointTest, JointWithoutABodySaysSo) {
  GameObject* o = Box("Loose", {0, 0, 0});
  ::testing::internal::CaptureStderr();
  o->AddComponent<FixedJoint>();
  Steps(3);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("joint on \"Loose\" needs a Rigidbody"), std::string::npos) << err;
  // The failed joint stays on its object and connects within one step once a Rigidbody arrives.
  Body(o);
  Steps(1);
  EXPECT_TRUE(o->GetComponent<FixedJoint>()->IsConnected());
}

}  // namespace
