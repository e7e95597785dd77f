#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/tween/Tweens.h"
#include "game/enemies/EnemyBody.h"
#include "tests/game/enemies/EnemyScene.h"

using namespace engine;
using namespace game;

namespace enemytest {
namespace {

class APRControllerTest : public EnemyScene {
 protected:
  // The idle sway holds the head's body on its path in the world; the pursuit's start ends it, and shots
  // meet pursuing enemies.
  void EndSway() {
    Run(1.2);
    Tweens::Kill(APRController::kIdleSwayId);
  }
};

TEST_F(APRControllerTest, StandsBalancedForAMinuteWhileSwaying) {
  Floor();
  APRController* apr = Spawn({0, 0, 0});
  Run(1.5);
  const Vec3 start = Pelvis(*apr);
  EXPECT_NEAR(start.y, 1.0f, 0.05f);
  float drift = 0, tilt = 0, headStep = 0;
  Vec3 head = apr->rb[2]->Position();
  bool alwaysBalanced = true;
  Run(60, [&] {
    drift = std::max(drift, Vec3::Distance(Pelvis(*apr), start));
    tilt = std::max(tilt, Tilt(*apr));
    const Vec3 now = apr->rb[2]->Position();
    headStep = std::max(headStep, Vec3::Distance(now, head));
    head = now;
    alwaysBalanced &= apr->balanced && !apr->isRagdoll;
  });
  EXPECT_TRUE(alwaysBalanced);
  EXPECT_LT(drift, 0.05f);
  EXPECT_LT(tilt, 2.0f);
  EXPECT_LT(headStep, 0.005f);  // per frame: the sway is smooth, no jitter
}

// The sway leans the upper body: the head travels clearly from side to side while the pelvis and the
// feet stay where they stand.
TEST_F(APRControllerTest, SwaysItsHeadFromSideToSideOnPlantedFeet) {
  for (EnemyKind kind : {EnemyKind::Grunt, EnemyKind::Heavy, EnemyKind::Skeleton, EnemyKind::Boss}) {
    SCOPED_TRACE(static_cast<int>(kind));
    LoadScene([](Scene&) {});
    Floor();
    APRController* apr = Spawn({0, 0, 0}, {kind});
    Run(1.5);
    const Vec3 side = apr->rb[0]->Rotation() * Vec3::Right();
    const Vec3 pelvis = Pelvis(*apr);
    const int footParts[] = {EnemyBody::kRightFoot, EnemyBody::kLeftFoot};
    const Vec3 feet[] = {apr->rb[footParts[0]]->Position(), apr->rb[footParts[1]]->Position()};
    float lowest = 1e9f, highest = -1e9f, pelvisDrift = 0, footDrift = 0, tilt = 0;
    bool alwaysBalanced = true;
    Run(4, [&] {
      const float across = Vec3::Dot(apr->rb[EnemyBody::kHead]->Position(), side);
      lowest = std::min(lowest, across);
      highest = std::max(highest, across);
      pelvisDrift = std::max(pelvisDrift, Vec3::Distance(Pelvis(*apr), pelvis));
      for (int k : {0, 1})
        footDrift = std::max(footDrift, Vec3::Distance(apr->rb[footParts[k]]->Position(), feet[k]));
      tilt = std::max(tilt, Tilt(*apr));
      alwaysBalanced &= apr->balanced && !apr->isRagdoll;
    });
    const float scale = EnemyPrefab::Scale(kind);
    std::printf("kind %d: head travel %.3f m, pelvis drift %.3f m, feet drift %.3f m, tilt %.1f degrees\n",
                static_cast<int>(kind), static_cast<double>(highest - lowest),
                static_cast<double>(pelvisDrift), static_cast<double>(footDrift), static_cast<double>(tilt));
    EXPECT_GT(highest - lowest, 0.1f * scale);
    EXPECT_LT(highest - lowest, 0.25f * scale);
    EXPECT_TRUE(alwaysBalanced);
    EXPECT_LT(pelvisDrift, 0.05f * scale);
    EXPECT_LT(footDrift, 0.02f * scale);
    EXPECT_LT(tilt, 3.0f);
  }
}

TEST_F(APRControllerTest, TurnsToFaceItsTargetWithinASecond) {
  struct Case {
    Vec3 target;
  };
  for (Case c : {Case{{5, 0, 0}}, Case{{-4, 0, 3}}, Case{{0, 0, 6}}}) {
    SCOPED_TRACE(c.target.x);
    LoadScene([](Scene&) {});
    Floor();
    APRController* apr = Spawn({0, 0, 0});
    GameObject* target = Target(c.target + Vec3(0, 1, 0));
    Run(1);
    apr->InitLockOn(target);
    Run(1.2);
    EXPECT_LT(FacingError(*apr, c.target), 10.0f);
    EXPECT_LT(Tilt(*apr), 10.0f);
    EXPECT_FALSE(apr->isRagdoll);
  }
}

TEST_F(APRControllerTest, WalksToAMovingTargetWithoutFalling) {
  Floor({0, 0, 0}, {60, 1, 60});
  APRController* apr = Spawn({0, 0, 0});
  GameObject* target = Target({3, 1, -12});
  Run(1.2);
  apr->InitLockOn(target);
  apr->InitMove(target);
  bool fell = false;
  float lowest = 10;
  Run(8, [&] {
    // The target strolls sideways, as the player does along the route.
    target->GetTransform().SetPosition(target->GetTransform().Position() + Vec3(1.0f / 60, 0, 0));
    fell |= apr->isRagdoll;
    lowest = std::min(lowest, Pelvis(*apr).y);
  });
  EXPECT_FALSE(fell);
  EXPECT_GT(lowest, 0.7f);
  const Vec3 p = Pelvis(*apr);
  const Vec3 goal = target->GetTransform().Position();
  EXPECT_LT(Vec3::Distance({p.x, 0, p.z}, {goal.x, 0, goal.z}), 6.0f);  // it started 15 away
  EXPECT_LT(FacingError(*apr, goal), 20.0f);
  EXPECT_TRUE(apr->WalkForward);
}

TEST_F(APRControllerTest, EveryKindWalksAtItsMoveSpeed) {
  for (EnemyKind kind : {EnemyKind::Grunt, EnemyKind::Heavy, EnemyKind::Skeleton, EnemyKind::Boss}) {
    SCOPED_TRACE(static_cast<int>(kind));
    LoadScene([](Scene&) {});
    Floor({0, 0, 0}, {20, 1, 80});
    APRController* apr = Spawn({0, 0, 20}, {kind});
    GameObject* target = Target({0, 1, -60});
    EndSway();
    apr->InitLockOn(target);
    apr->InitMove(target);
    Run(2);
    const Vec3 from = Pelvis(*apr);
    Run(4);
    const Vec3 to = Pelvis(*apr);
    const float speed = Vec3::Distance({from.x, 0, from.z}, {to.x, 0, to.z}) / 4;
    std::printf("kind %d walks at %.2f for a move speed of %.2f\n", static_cast<int>(kind),
                static_cast<double>(speed), static_cast<double>(apr->moveSpeed));
    EXPECT_NEAR(speed, apr->moveSpeed, apr->moveSpeed * 0.05f);
  }
}

TEST_F(APRControllerTest, PushOf30StaggersAndOf90ThrowsItOffItsPlatform) {
  struct Case {
    float force;
    bool knockedDown;
  };
  for (Case c : {Case{30, false}, Case{90, true}}) {
    SCOPED_TRACE(c.force);
    LoadScene([](Scene&) {});
    Floor({0, 2, 0}, {6, 1, 4});     // the platform, two metres of it behind the figure
    Floor({0, -2, 0}, {60, 1, 60});  // the ground far below it
    APRController* apr = Spawn({0, 2, 0});
    EndSway();
    // A shot from the player's side, slightly from above, as a rope's push reaches every part.
    Push(*apr, Vec3(0, -0.2f, 1).Normalized() * c.force);
    bool fell = false;
    Run(3, [&] { fell |= apr->isRagdoll; });
    EXPECT_EQ(fell, c.knockedDown);
    if (!c.knockedDown) {
      EXPECT_TRUE(apr->balanced);
      EXPECT_NEAR(Pelvis(*apr).y, 3.0f, 0.1f);
    }
  }
}

TEST_F(APRControllerTest, FallsIntoRagdollOffALedgeAndGetsUpOnceAtRest) {
  Floor({0, 2.5f, 0}, {6, 1, 4});
  Floor({0, 0, 0}, {60, 1, 60});
  APRController* apr = Spawn({0, 2.5f, 0});
  EndSway();
  Push(*apr, Vec3(0, -0.2f, 1).Normalized() * 90);
  bool ragdolled = false;
  Run(3, [&] { ragdolled |= apr->isRagdoll; });
  EXPECT_TRUE(ragdolled);
  EXPECT_LT(Pelvis(*apr).y, 1.5f);  // down on the ground
  EXPECT_GT(Pelvis(*apr).z, 2.0f);  // beyond the platform's edge
  Run(6);
  EXPECT_TRUE(apr->balanced);
  EXPECT_FALSE(apr->isRagdoll);
  EXPECT_NEAR(Pelvis(*apr).y, 1.0f, 0.15f);
  EXPECT_LT(Tilt(*apr), 10.0f);
}

TEST_F(APRControllerTest, GetUpWaitsForTheRootToSlowDownAndCanBeForbidden) {
  for (bool autoGetUp : {true, false}) {
    SCOPED_TRACE(autoGetUp);
    LoadScene([](Scene&) {});
    Floor();
    APRController* apr = Spawn({0, 3, 0});  // dropped from above the probe's reach
    apr->autoGetUpWhenPossible = autoGetUp;
    Frames(1);
    EXPECT_TRUE(apr->isRagdoll);  // the probe missed on the first frame
    // The decision is taken in the frame's update, after the frame's physics: the speed seen at the end
    // of the frame of the switch is the one it was taken on.
    bool upWhileFast = false, wasRagdoll = true;
    Run(5, [&] {
      if (wasRagdoll && !apr->isRagdoll && apr->rb[0]->Velocity().Magnitude() >= 1) upWhileFast = true;
      wasRagdoll = apr->isRagdoll;
    });
    EXPECT_FALSE(upWhileFast);
    EXPECT_EQ(apr->balanced, autoGetUp);
    if (!autoGetUp) {
      apr->PlayerGetUpJumping();  // the first call forces the get-up
      EXPECT_TRUE(apr->balanced);
      EXPECT_FALSE(apr->isRagdoll);
      EXPECT_TRUE(apr->ResetPose);
    }
  }
}

TEST_F(APRControllerTest, RagdollDrivesSkipTheTorsoAndTheHands) {
  Floor();
  APRController* apr = Spawn({0, 0, 0});
  const float torso = apr->partJoints[1]->AngularXDrive().positionSpring;
  apr->ActivateRagdoll();
  apr->ActivateRagdoll();  // twice is harmless
  EXPECT_TRUE(apr->isRagdoll);
  EXPECT_FALSE(apr->balanced);
  for (int k : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    EXPECT_EQ(apr->partJoints[k]->AngularXDrive().positionSpring, 25) << k;
    EXPECT_EQ(apr->partJoints[k]->AngularYZDrive().positionSpring, 25) << k;
  }
  EXPECT_EQ(apr->partJoints[1]->AngularXDrive().positionSpring, torso);
  auto* hand = apr->RightHand->GetGameObject().GetComponent<ConfigurableJoint>();
  EXPECT_EQ(hand->AngularXDrive().positionSpring, apr->limbStrength);

  apr->DeactivateRagdoll();
  EXPECT_EQ(apr->partJoints[0]->AngularXDrive().positionSpring, apr->balanceStrength);
  for (int k = 2; k <= 12; ++k)
    EXPECT_EQ(apr->partJoints[k]->AngularYZDrive().positionSpring, apr->limbStrength);
  EXPECT_EQ(apr->partJoints[1]->AngularXDrive().positionSpring, torso);
}

TEST_F(APRControllerTest, RestPoseIsRestoredAtTheStepAfterAGetUp) {
  Floor();
  APRController* apr = Spawn({0, 0, 0});
  Frames(1);
  const Quat bent = Quat::Euler(30, 0, 0);
  for (int k : {1, 2, 3, 4, 5, 6}) apr->partJoints[k]->SetTargetRotation(bent);
  apr->ActivateRagdoll();
  apr->DeactivateRagdoll();
  apr->jumping = true;  // a jump holds the pose back
  Run(0.1);
  EXPECT_EQ(apr->partJoints[1]->TargetRotation(), bent);
  apr->jumping = false;
  Run(0.05);
  EXPECT_FALSE(apr->ResetPose);
  for (int k : {1, 3, 4, 5, 6}) EXPECT_EQ(apr->partJoints[k]->TargetRotation(), Quat::Identity()) << k;
  EXPECT_EQ(apr->partJoints[2]->TargetRotation(), bent);  // the head is not part of the rest pose
}

TEST_F(APRControllerTest, JumpLiftsTheRootThenLandingEndsTheAirborneState) {
  Floor();
  APRController* apr = Spawn({0, 0, 0});
  Run(1);
  apr->PlayerGetUpJumping();
  EXPECT_TRUE(apr->jumping);
  EXPECT_TRUE(apr->isJumping);
  EXPECT_NEAR(apr->rb[0]->Velocity().y, apr->jumpForce, 0.5f);
  // Each call is one step of the jump; past 0.2 s it is airborne.
  for (int i = 0; i < 10 && apr->isJumping; ++i) apr->PlayerGetUpJumping();
  EXPECT_FALSE(apr->jumping);
  EXPECT_FALSE(apr->isJumping);
  EXPECT_TRUE(apr->inAir);
  bool landed = false;
  Run(5, [&] { landed |= !apr->inAir; });
  EXPECT_TRUE(landed);
  EXPECT_FALSE(apr->inAir);
}

TEST_F(APRControllerTest, FootOnGroundWhileNotAirborneChangesNothing) {
  Floor();
  APRController* apr = Spawn({0, 3, 0});
  Run(3);
  EXPECT_FALSE(apr->inAir);
  EXPECT_FALSE(apr->ResetPose);
}

TEST_F(APRControllerTest, BarrelImpactRagdollsAndMarksDeadOnce) {
  Floor();
  APRController* apr = Spawn({0, 0, 0});
  Run(0.5);
  apr->BarrelImpact();
  EXPECT_TRUE(apr->dead);
  EXPECT_TRUE(apr->isRagdoll);
  apr->DeactivateRagdoll();
  apr->BarrelImpact();  // already dead: no second switch
  EXPECT_FALSE(apr->isRagdoll);
  // A dead body's per-frame work stops: the probe no longer switches its drives.
  Run(0.5);
  EXPECT_FALSE(apr->isRagdoll);
}

TEST_F(APRControllerTest, DecreaseMovementSpeedAccumulates) {
  Floor();
  APRController* apr = Spawn({0, 0, 0});
  for (int i = 0; i < 4; ++i) apr->DecreaseMovementSpeed();
  EXPECT_NEAR(apr->StepDuration, 0.4f, 1e-5f);
  EXPECT_NEAR(apr->StepHeight, 1.66f, 1e-5f);
}

TEST_F(APRControllerTest, FirstStepFollowsTheFeetThenPhasesAlternate) {
  struct Case {
    float rightFootZ, leftFootZ;  // offsets of the feet along world z
    bool right, left;
  };
  for (Case c : {Case{-0.05f, 0, true, false}, Case{0.05f, 0, false, true}, Case{0, 0, false, false}}) {
    SCOPED_TRACE(c.rightFootZ);
    LoadScene([](Scene&) {});
    Floor();
    APRController* apr = Spawn({0, 0, 0});
    Frames(1);
    for (int foot : {11, 12}) {
      Transform& t = apr->APR_Parts[foot]->GetTransform();
      const Vec3 p = t.Position();
      t.SetPosition({p.x, p.y, foot == 11 ? c.rightFootZ : c.leftFootZ});
    }
    apr->MoveOn = true;
    apr->moveSpeed = 0;
    apr->MoveForwardBackward();
    apr->Walking();
    EXPECT_EQ(apr->StepRight, c.right);
    EXPECT_EQ(apr->StepLeft, c.left);
    EXPECT_EQ(apr->Alert_Leg_Right, c.right || c.left);
  }
}

TEST_F(APRControllerTest, StepPhasesLastJustOverTheStepDurationAndStopWithTheWalk) {
  Floor();
  APRController* apr = Spawn({0, 0, 0});
  for (int i = 0; i < 4; ++i) apr->DecreaseMovementSpeed();
  Run(0.5);
  GameObject* target = Target({0, 1, -10});
  apr->moveSpeed = 0;  // steps on the spot
  apr->InitMove(target);
  int switches = 0, steps = 0;
  bool right = false;
  Run(3, [&] {
    if (apr->StepRight != right) {
      right = apr->StepRight;
      ++switches;
    }
  });
  steps = switches / 2;
  // 3 s of phases just over 0.4 s each: seven phases, both legs in turn.
  EXPECT_GE(switches, 6);
  EXPECT_LE(switches, 8);
  EXPECT_GT(steps, 0);
  EXPECT_NEAR(Pelvis(*apr).z, 0, 0.3f);  // on the spot
  apr->MoveOn = false;
  Frames(1);
  EXPECT_FALSE(apr->WalkForward);
  EXPECT_FALSE(apr->StepRight);
  EXPECT_FALSE(apr->StepLeft);
  EXPECT_EQ(apr->Step_R_timer, 0);
  Run(1);
  for (int k : {7, 8, 9, 10})
    EXPECT_LT(Quat::Angle(apr->partJoints[k]->TargetRotation(), Quat::Identity()), 5.0f);
}

TEST_F(APRControllerTest, MoveStopsTheSwayOnlyOnceItHasStarted) {
  Floor();
  APRController* early = Spawn({-2, 0, 0});
  APRController* late = Spawn({2, 0, 0});
  GameObject* target = Target({0, 1, -10});
  Run(0.5);
  early->InitMove(target);  // within its first second: the sway starts afterwards anyway
  Run(1);
  EXPECT_EQ(Tweens::Pause(APRController::kIdleSwayId), 2);
  Tweens::Play(APRController::kIdleSwayId);
  late->InitMove(target);  // kills every sway
  EXPECT_EQ(Tweens::Pause(APRController::kIdleSwayId), 0);
}

}  // namespace
}  // namespace enemytest
