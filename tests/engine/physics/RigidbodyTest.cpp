/*
 * Checks rigid bodies against hand-computed motion: a test builds boxes and balls, advances the
 * world by fixed steps of 0.02 s and compares position and velocity with the formula for that many
 * steps. Gravity is switched off where it would blur the number under test. Later tests change
 * bodies during play, by transform, mass, kinematic state or removal, and expect the simulation to
 * follow. The last two make their own engines, to pin down what happens without a world and which
 * world is current.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using physicstest::PhysicsScene;

namespace {

class RigidbodyTest : public PhysicsScene {};

TEST_F(RigidbodyTest, FallsFreelyThenRestsOnTheGround) {
  Floor();
  Rigidbody* box = Body(Box("Box", {0, 5, 0}));
  Steps(25);  // 0.5 s of free fall
  EXPECT_NEAR(box->Velocity().y, -9.81f * 0.5f, 0.05f);
  // The formula gives 3.77. Moving by the velocity at the end of each step falls about 0.05
  // further, which the tolerance allows.
  EXPECT_NEAR(box->GetTransform().Position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
  Steps(150);
  // The box is 1 high and the floor's top is at 0, so its centre rests at 0.5.
  EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_LT(box->Velocity().Magnitude(), 0.05f);
}

TEST_F(RigidbodyTest, DefaultsAreTheGamesOnes) {
  Rigidbody* b = Body(Box("Box", {0, 0, 0}));
  EXPECT_EQ(b->Mass(), 1);
  EXPECT_EQ(b->Drag(), 0);
  EXPECT_FLOAT_EQ(b->AngularDrag(), 0.05f);
  EXPECT_EQ(b->MaxAngularVelocity(), 7);
  EXPECT_TRUE(b->UseGravity());
  EXPECT_FALSE(b->IsKinematic());
  EXPECT_EQ(b->GetGameObject().GetComponent<Collider>()->Friction(), 0.6f);
  EXPECT_EQ(world->Gravity(), Vec3(0, -9.81f, 0));
}

struct ForceCase {
  ForceMode mode;
  float expectedSpeed;  // after one 0.02 s step of (10, 0, 0) on a 2 kg body
};

class ForceModes : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheirRule) {
  Rigidbody* b = Body(Box("Box", {0, 0, 0}), 2);
  b->SetUseGravity(false);
  Steps(1);
  b->AddForce({10, 0, 0}, GetParam().mode);
  Steps(1);
  EXPECT_NEAR(b->Velocity().x, GetParam().expectedSpeed, 1e-4f);
  Steps(1);  // forces last one step, impulses are not repeated
  EXPECT_NEAR(b->Velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// Force is divided by mass and spread over the step: 10 / 2 * 0.02 = 0.1. Acceleration ignores
// mass: 10 * 0.02 = 0.2. Impulse ignores time: 10 / 2 = 5. VelocityChange ignores both and gives
// 10.
INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.1f},
                                           ForceCase{ForceMode::Acceleration, 0.2f},
                                           ForceCase{ForceMode::Impulse, 5},
                                           ForceCase{ForceMode::VelocityChange, 10}));

TEST_F(RigidbodyTest, ExplosionFallsOffLinearlyAndLiftsWithTheModifier) {
  const Vec3 center{0, 0, 0};
  Rigidbody* bodies[4];
  const float distances[4] = {2, 5, 8, 12};
  for (int i = 0; i < 4; ++i) {
    bodies[i] = Body(Ball("Ball", {distances[i], 0, 0}, 0.25f));
    bodies[i]->SetUseGravity(false);
  }
  Steps(1);
  // Radius 10 and no lift: the balls at 2, 5 and 8 get 80, 50 and 20. Distance counts to the
  // ball's centre, not its surface, and the new velocity can be read before the next step.
  for (Rigidbody* b : bodies) b->AddExplosionForce(100, center, 10, 0, ForceMode::VelocityChange);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(bodies[i]->Velocity().x, 100 * (1 - distances[i] / 10), 1e-3f) << distances[i];
    EXPECT_NEAR(bodies[i]->Velocity().y, 0, 1e-4f);
  }
  EXPECT_EQ(bodies[3]->Velocity(), Vec3::Zero()) << "outside the radius";

  Rigidbody* lifted = Body(Ball("Lifted", {0, 0, 4}, 0.25f));
  lifted->SetUseGravity(false);
  Steps(1);
  lifted->AddExplosionForce(10, center, 10, 4, ForceMode::VelocityChange);
  // The centre seems 4 below: the push leaves at 45° upwards, with the fall-off of the true distance.
  EXPECT_NEAR(lifted->Velocity().y, lifted->Velocity().z, 1e-4f);
  // The true distance 4 leaves 1 - 4 / 10 = 0.6. Measured from the lowered centre it would be
  // 5.66, and the speed only about 4.3.
  EXPECT_NEAR(lifted->Velocity().Magnitude(), 10 * 0.6f, 1e-3f);
}

TEST_F(RigidbodyTest, AngularSpeedIsCapped) {
  Rigidbody* b = Body(Box("Box", {0, 0, 0}));
  b->SetUseGravity(false);
  b->SetAngularVelocity({0, 20, 0});
  Steps(1);
  EXPECT_NEAR(b->AngularVelocity().Magnitude(), 7, 1e-3f);
  // The cap belongs to the body. Raised to 30 it lets the same 20 through, less one step of the
  // default angular drag: 20 * 0.999 = 19.98.
  b->SetMaxAngularVelocity(30);
  b->SetAngularVelocity({0, 20, 0});
  Steps(1);
  EXPECT_NEAR(b->AngularVelocity().y, 20 * std::pow(1 - 0.05f * 0.02f, 1), 0.05f);
}

TEST_F(RigidbodyTest, DragSlowsByItsRate) {
  Rigidbody* b = Body(Box("Box", {0, 0, 0}));
  b->SetUseGravity(false);
  b->SetDrag(1);
  b->SetVelocity({10, 0, 0});
  Steps(50);
  // Each step keeps 1 - 1 * 0.02 of the speed, which leaves 3.64 after 50 steps. Continuous decay
  // would leave 3.68, outside the tolerance.
  EXPECT_NEAR(b->Velocity().x, 10 * std::pow(0.98f, 50), 0.02f);
}

TEST_F(RigidbodyTest, KinematicMovesFollowAndPush) {
  Floor();
  GameObject* paddle = Box("Paddle", {-2, 0.5f, 0});
  Rigidbody* kinematic = Body(paddle);
  kinematic->SetKinematic(true);
  Rigidbody* ball = Body(Ball("Ball", {0, 0.5f, 0}));
  Steps(5);
  EXPECT_NEAR(paddle->GetTransform().Position().x, -2, 1e-5f) << "a kinematic body does not fall";
  for (int i = 1; i <= 100; ++i) {
    // The target is set again before every step. Moving 0.04 per 0.02 s makes a speed of 2, which
    // the body must report although nobody set a velocity.
    kinematic->MovePosition({-2 + 0.04f * i, 0.5f, 0});
    Steps(1);
    EXPECT_NEAR(paddle->GetTransform().Position().x, -2 + 0.04f * i, 1e-4f);
  }
  EXPECT_NEAR(kinematic->Velocity().x, 2, 1e-3f);
  // The paddle stops at x = 2 with its front face at 2.5, so a ball left behind or passed through
  // would lie short of this.
  EXPECT_GT(ball->GetTransform().Position().x, 2.4f) << "pushed ahead of the paddle";
}

TEST_F(RigidbodyTest, DynamicMoveArrivesWithoutKeepingTheMoveSpeed) {
  Rigidbody* b = Body(Box("Box", {0, 0, 0}));
  b->SetUseGravity(false);
  Steps(1);
  // Covering 1 in a single step amounts to a speed of 50; left in the velocity, it would carry the
  // body on after it has arrived.
  b->MovePosition({1, 0, 0});
  b->MoveRotation(Quat::Euler(0, 30, 0));
  Steps(1);
  EXPECT_NEAR(b->GetTransform().Position().x, 1, 1e-4f);
  EXPECT_LT(Quat::Angle(b->GetTransform().Rotation(), Quat::Euler(0, 30, 0)), 0.1f);
  EXPECT_LT(b->Velocity().Magnitude(), 1e-4f);
  EXPECT_LT(b->AngularVelocity().Magnitude(), 1e-4f);
}

TEST_F(RigidbodyTest, MovingTheTransformMovesTheBody) {
  Floor();
  Rigidbody* b = Body(Box("Box", {0, 0.5f, 0}));
  Steps(10);
  b->GetTransform().SetPosition({3, 4, 0});
  Steps(1);
  EXPECT_NEAR(b->Position().x, 3, 1e-4f);
  EXPECT_GT(b->Position().y, 3.9f);
  // The ray ends at y = 3, well above the floor, so only the box at its new place can be hit.
  EXPECT_TRUE(Physics::Raycast({3, 10, 0}, Vec3::Down(), 7));
}

TEST_F(RigidbodyTest, SleepsAtRestAndWakesOnAVelocity) {
  Floor();
  Rigidbody* b = Body(Box("Box", {0, 0.5f, 0}));
  Steps(200);
  EXPECT_TRUE(b->IsSleeping());
  b->SetVelocity({0, 3, 0});
  // Setting a velocity wakes the body at once, before any step runs.
  EXPECT_FALSE(b->IsSleeping());
  Steps(5);
  // In 0.1 s it rises 0.3 and loses about 0.06 to gravity, which puts it near 0.74.
  EXPECT_GT(b->Position().y, 0.6f);
}

TEST_F(RigidbodyTest, KinematicAndMassChangeAtRunTime) {
  Rigidbody* b = Body(Box("Box", {0, 5, 0}));
  b->SetKinematic(true);
  b->Sleep();
  Steps(20);
  EXPECT_FLOAT_EQ(b->Position().y, 5);
  // Nothing wakes the body explicitly: after Sleep, these changes and the impulse must be enough
  // to make it move again.
  b->SetKinematic(false);
  b->SetMass(4);
  b->AddForce({0, 0, 8}, ForceMode::Impulse);
  Steps(20);
  EXPECT_LT(b->Position().y, 4.5f);
  // The impulse is divided by the new mass, 8 / 4 = 2; with the old mass of 1 it would be 8.
  EXPECT_NEAR(b->Velocity().z, 2, 1e-3f);
}

TEST_F(RigidbodyTest, BodyAddedDuringPlayTakesOverItsColliders) {
  Floor();
  GameObject* weapon = Box("Weapon", {0, 3, 0}, {0.2f, 0.2f, 1});
  Steps(10);
  EXPECT_NEAR(weapon->GetTransform().Position().y, 3, 1e-6f) << "static until it has a body";
  Rigidbody* b = Body(weapon);
  // The collider existed before the body and must be attached as soon as the body is added,
  // without waiting for a step.
  EXPECT_EQ(weapon->GetComponent<Collider>()->AttachedRigidbody(), b);
  Steps(100);
  EXPECT_NEAR(weapon->GetTransform().Position().y, 0.1f, 0.02f);
  Destroy(b);
  Steps(1);
  // Removing the body detaches the collider but leaves it on the object.
  EXPECT_EQ(weapon->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
  EXPECT_TRUE(Physics::Raycast({0, 2, 0}, Vec3::Down(), 5, Layers::kDefaultRaycastLayers));
}

TEST_F(RigidbodyTest, BadValuesAreRefusedWithAMessage) {
  Rigidbody* b = Body(Box("Crate", {0, 0, 0}), 3);
  // Capturing starts before the first setter, so that no warning is missed.
  testsupport::LogCapture log;
  b->SetMass(0);
  b->SetDrag(-1);
  b->SetMass(2);
  // NaN compares false with everything, so a plain test for negative values would let it through.
  b->SetAngularDrag(NAN);
  // A refused value leaves the previous one in place: the mass goes from 3 to 2, and both drags
  // keep their defaults.
  EXPECT_EQ(b->Mass(), 2);
  EXPECT_EQ(b->Drag(), 0);
  EXPECT_EQ(b->AngularDrag(), 0.05f);
  // One warning per refusal, none for the good value.
  EXPECT_EQ(log.Messages(LogLevel::Warning),
            (std::vector<std::string>{"Rigidbody on \"Crate\": mass 0 refused",
                                      "Rigidbody on \"Crate\": drag -1 refused",
                                      "Rigidbody on \"Crate\": angular drag nan refused"}));
  // Counts records of every level, so the refusals may log nothing besides their warnings.
  EXPECT_EQ(log.Records().size(), 3u);
  EXPECT_EQ(log.Records()[0].source, "Rigidbody");
}

TEST(PhysicsWithoutWorld, SaysWhatIsMissing) {
  Engine engine;
  engine.LoadSceneNow(SceneDefinition{"Test", {}});
  GameObject* o = GameObject::Create("Box");
  // Caught by hand rather than with EXPECT_THROW, because the message must name the call that
  // mends the setup.
  try {
    o->AddComponent<Rigidbody>();
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("AddModule<PhysicsWorld>"), std::string::npos);
  }
  EXPECT_THROW(Physics::Raycast({0, 0, 0}, Vec3::Down()), std::logic_error);
}

TEST(PhysicsWithoutWorld, EachEngineHasItsOwnWorldOrNone) {
  for (int run = 0; run < 2; ++run) {
    // A world found once, then an engine made and gone in its place, with a world and without one.
    auto outer = std::make_unique<Engine>();
    PhysicsWorld& outerWorld = outer->AddModule<PhysicsWorld>();
    EXPECT_EQ(&PhysicsWorld::Current(), &outerWorld);
    {
      Engine inner;
      // The first run gives the inner engine its own world; the second gives it none, and it must
      // then throw rather than fall back on the outer world.
      if (run == 0) {
        PhysicsWorld& innerWorld = inner.AddModule<PhysicsWorld>();
        EXPECT_EQ(&PhysicsWorld::Current(), &innerWorld);
        inner.AddModule<PhysicsWorld>();
        EXPECT_EQ(&PhysicsWorld::Current(), &innerWorld) << "the first one added stays the engine's world";
      } else {
        EXPECT_THROW(PhysicsWorld::Current(), std::logic_error);
      }
    }
    // With the inner engine gone, the outer world is current again.
    EXPECT_EQ(&PhysicsWorld::Current(), &outerWorld);
    outer.reset();
    // Likely where the outer engine was.
    auto after = std::make_unique<Engine>();
    // If the current world were remembered by the engine's address alone, this new engine could be
    // handed the destroyed one.
    EXPECT_THROW(PhysicsWorld::Current(), std::logic_error);
  }
}

}  // namespace
