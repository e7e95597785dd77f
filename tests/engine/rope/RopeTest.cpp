/*
 * Runs simulated ropes in a physics world and checks where their particles end up. A test lays out
 * a rope, ties particles to target objects with attachments, lets simulated time pass and then
 * reads the positions. The cases cover rest layout, hanging, pulling on bodies, draping over
 * colliders, feeding renderers, letting go of targets, rough handling and refused settings. Most
 * expected values come from simple geometry or free fall, with tolerances that leave room for the
 * solver's stretch and leftover swing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ChainRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RopeRenderer.h"
#include "engine/rope/ParticleAttachment.h"
#include "engine/rope/Rope.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

class RopeTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    // Physics joins the engine before the scene loads, so it is in place for the ropes, colliders
    // and bodies that the tests add.
    engine.AddModule<PhysicsWorld>();
    LoadScene([](Scene&) {});
  }

  // A rope starting at `origin` and laid out along `forward`.
  Rope* MakeRope(Vec3 origin, Vec3 forward, float length, float resolution = 10) {
    GameObject* o = GameObject::Create("Rope");
    // The up vector must not be parallel to `forward`. A rope laid along Vec3::Down() has |y| = 1,
    // so it takes Vec3::Forward() as up instead.
    o->GetTransform().SetPositionAndRotation(
        origin, Quat::LookRotation(forward, std::fabs(forward.y) > 0.9f ? Vec3::Forward() : Vec3::Up()));
    Rope* rope = o->AddComponent<Rope>();
    rope->SetLength(length);
    rope->SetResolution(resolution);
    return rope;
  }
  GameObject* Anchor(Vec3 at) {
    GameObject* o = GameObject::Create("Anchor");
    o->GetTransform().SetPosition(at);
    return o;
  }
  ParticleAttachment* Attach(Rope* rope, GameObject* target, int particle,
                             AttachmentMode mode = AttachmentMode::Static) {
    // Attachments live on the rope's own object, and one rope can carry several, such as one for
    // each end.
    auto* a = rope->GetGameObject().AddComponent<ParticleAttachment>();
    a->SetTarget(&target->GetTransform());
    // Particles count from 0 at the rope's origin, and -1 means the last one. The count is left at
    // its default of 1.
    a->SetParticles(particle);
    a->SetMode(mode);
    return a;
  }
  static bool AllFinite(const Rope& rope) {
    for (Vec3 p : rope.Positions())
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
  }
};

TEST_F(RopeTest, ParticlesStartAtRestAlongTheForwardAxisAndAgainOnEachEnabling) {
  Rope* rope = MakeRope({1, 2, 3}, Vec3::Right(), 2, 5);
  // Without gravity the particles should stay exactly where they were laid out.
  rope->SetGravityScale(0);
  Frames(1);
  // Length 2 at 5 segments per unit gives 10 segments, so 11 particles 0.2 apart.
  ASSERT_EQ(rope->ParticleCount(), 11);
  EXPECT_FLOAT_EQ(rope->RestSpacing(), 0.2f);
  for (int i = 0; i < 11; ++i) {
    EXPECT_NEAR(Vec3::Distance(rope->Positions()[i], Vec3(1 + 0.2f * i, 2, 3)), 0, 1e-5f) << i;
    EXPECT_NEAR(rope->ParticleVelocity(i).Magnitude(), 0, 1e-4f);
  }
  // A pooled rope made active again somewhere else starts afresh there.
  rope->GetGameObject().SetActive(false);
  // The move is made while the rope is inactive, so only the new enabling can lay the particles
  // out from here along +Z, ending at (0, 0, 2).
  rope->GetTransform().SetPositionAndRotation({0, 0, 0}, Quat::LookRotation(Vec3::Forward()));
  rope->GetGameObject().SetActive(true);
  Frames(1);
  EXPECT_NEAR(Vec3::Distance(rope->Positions().back(), {0, 0, 2}), 0, 1e-5f);
}

// The same hang is run with different splits of work between substeps and iterations, and with 11
// to 41 particles, as the result should not depend on them.
struct HangCase {
  float resolution;
  int substeps;
  int iterations;
};
class RopeHangTest : public RopeTest, public ::testing::WithParamInterface<HangCase> {};

TEST_P(RopeHangTest, PinnedAtOneEndHangsStraightDownToItsLength) {
  const HangCase c = GetParam();
  // The rope starts level, so its free end has to swing down from (2, 5, 0) to (0, 3, 0).
  Rope* rope = MakeRope({0, 5, 0}, Vec3::Right(), 2, c.resolution);
  rope->SetSubsteps(c.substeps);
  rope->SetIterations(c.iterations);
  // Damping takes energy out of the swing, so that the rope is nearly still when it is measured
  // after 10 seconds.
  rope->SetDamping(1);
  Attach(rope, Anchor({0, 5, 0}), 0);
  Seconds(10);
  const Vec3 end = rope->Positions().back();
  EXPECT_NEAR(end.x, 0, 0.03f);
  EXPECT_NEAR(end.y, 3, 0.04f) << "hangs to its length, not stretched";
  for (Vec3 p : rope->Positions()) EXPECT_NEAR(p.x, 0, 0.03f) << "straight down";
  EXPECT_NEAR(rope->CurrentLength(), 2, 0.04f);
}

INSTANTIATE_TEST_SUITE_P(Solvers, RopeHangTest,
                         ::testing::Values(HangCase{10, 4, 4}, HangCase{20, 1, 2}, HangCase{5, 8, 1}));

TEST_F(RopeTest, PinnedAtBothEndsSagsInTheMiddle) {
  Rope* rope = MakeRope({-1, 5, 0}, Vec3::Right(), 3);
  rope->SetDamping(1);
  Attach(rope, Anchor({-1, 5, 0}), 0);
  // The rope is laid out to x = 2, so this attachment draws its last particle in to x = 1 and
  // leaves 1 m of slack.
  Attach(rope, Anchor({1, 5, 0}), -1);
  Seconds(6);
  const std::vector<Vec3>& p = rope->Positions();
  EXPECT_NEAR(Vec3::Distance(p.front(), {-1, 5, 0}), 0, 1e-4f);
  EXPECT_NEAR(Vec3::Distance(p.back(), {1, 5, 0}), 0, 1e-4f);
  // 3 m at resolution 10 gives 31 particles, so index 15 is the exact middle.
  const Vec3 middle = p[p.size() / 2];
  EXPECT_NEAR(middle.x, 0, 0.02f);
  // A 3 m rope across a 2 m span hangs about 1 m deep in the middle.
  EXPECT_LT(middle.y, 4.2f);
  // An ideal hanging curve with these sizes sags 1.005 m, which puts the middle near y = 3.99.
  EXPECT_GT(middle.y, 3.8f);
  EXPECT_NEAR(rope->CurrentLength(), 3, 0.05f);
}

TEST_F(RopeTest, AttachedParticlesFollowAMovingTurningTargetAtTheirOffset) {
  GameObject* target = Anchor({0, 2, 0});
  Rope* rope = MakeRope({0, 2, 0}, Vec3::Right(), 1);
  ParticleAttachment* a = Attach(rope, target, 0);
  // Holds a run of three particles, 0 to 2. The offset places the first of them and the others
  // keep their spacing of 0.1, hence 0.3 and 0.4 below.
  a->SetParticles(0, 3);
  a->SetOffset({0.2f, 0, 0});
  Seconds(0.05);  // takes hold with the target unturned
  for (int frame = 0; frame < 120; ++frame) {
    const float t = static_cast<float>(frame) / 60.0f;
    // Moves and turns the target together, up to nearly 180 degrees, so an offset kept in world
    // space would fail the checks.
    target->GetTransform().SetPositionAndRotation({std::sin(t * 3) * 2, 2 + t, 0},
                                                  Quat::Euler({0, 90.0f * t, 0}));
    Frames(1);
  }
  Seconds(0.1);  // a step taken after the last move
  const Transform& t = target->GetTransform();
  const std::vector<Vec3>& p = rope->Positions();
  EXPECT_NEAR(Vec3::Distance(p[0], t.TransformPoint({0.2f, 0, 0})), 0, 1e-4f);
  // The run keeps the shape it had when the attachment took hold: laid along the target's +X.
  EXPECT_NEAR(Vec3::Distance(p[1], t.TransformPoint({0.3f, 0, 0})), 0, 1e-4f);
  EXPECT_NEAR(Vec3::Distance(p[2], t.TransformPoint({0.4f, 0, 0})), 0, 1e-4f);
  EXPECT_EQ(a->HeldParticles(*rope), (std::vector<int>{0, 1, 2}));
}

// A body that gravity does not pull holds a rope with a weight at its lower end.
struct CouplingCase {
  AttachmentMode topMode;
  bool bodyDragged;
};
class RopeCouplingTest : public RopeTest, public ::testing::WithParamInterface<CouplingCase> {};

TEST_P(RopeCouplingTest, AHangingWeightPullsItsHolderDownOnlyThroughADynamicAttachment) {
  GameObject* holder = Anchor({0, 10, 0});
  holder->AddComponent<SphereCollider>()->SetRadius(0.1f);
  auto* holderBody = holder->AddComponent<Rigidbody>();
  // With its own gravity off, the holder can only be moved by the rope's pull.
  holderBody->SetUseGravity(false);
  GameObject* weight = Anchor({0, 9, 0});
  weight->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
  weight->AddComponent<Rigidbody>()->SetMass(2);

  // The rope's length equals the gap between the two bodies, so it starts neither slack nor
  // stretched.
  Rope* rope = MakeRope({0, 10, 0}, Vec3::Down(), 1);
  Attach(rope, holder, 0, GetParam().topMode);
  Attach(rope, weight, -1, AttachmentMode::Dynamic);
  Seconds(1);
  const float holderDrop = 10 - holder->GetTransform().Position().y;
  // Measured between the two bodies, so the check holds whether the holder stays up or falls.
  const float hang = holder->GetTransform().Position().y - weight->GetTransform().Position().y;
  EXPECT_TRUE(AllFinite(*rope));
  EXPECT_NEAR(hang, 1, 0.05f) << "the weight hangs at the rope's length below its holder";
  if (GetParam().bodyDragged) {
    // Gravity on the 2 kg weight and the 0.5 kg rope accelerates all 3.5 kg at 5/7 g: 3.5 m in a second.
    EXPECT_NEAR(holderDrop, 3.5f, 0.25f);
  } else {
    EXPECT_NEAR(holderDrop, 0, 1e-3f);
  }
}

// A static attachment takes its position from the target and gives nothing back, while a dynamic
// one also passes the rope's load to the body.
INSTANTIATE_TEST_SUITE_P(Modes, RopeCouplingTest,
                         ::testing::Values(CouplingCase{AttachmentMode::Static, false},
                                           CouplingCase{AttachmentMode::Dynamic, true}));

// One obstacle and the outcome expected of it. `top` is compared only when `collides` is true.
struct DrapeCase {
  const char* name;
  std::function<void(GameObject&)> shape;  // the obstacle at the origin
  float top;                               // its highest point
  bool collides;
};
class RopeDrapeTest : public RopeTest, public ::testing::WithParamInterface<DrapeCase> {};

TEST_P(RopeDrapeTest, AFreeRopeFallingOnAnObstacleDrapesOverIt) {
  const DrapeCase& c = GetParam();
  c.shape(*GameObject::Create(c.name));
  // Centres the 3 m rope above the origin, so the middle particle comes down on the obstacle's
  // highest point.
  Rope* rope = MakeRope({-1.5f, 1.5f, 0}, Vec3::Right(), 3);
  rope->SetDamping(1);
  Seconds(3);
  ASSERT_TRUE(AllFinite(*rope));
  const std::vector<Vec3>& p = rope->Positions();
  const Vec3 middle = p[p.size() / 2];
  if (c.collides) {
    // Particles have a thickness, so their centres rest one particle radius above the surface.
    EXPECT_NEAR(middle.y, c.top + rope->ParticleRadius(), 0.03f) << "rests on top";
    // A box 1 m wide leaves about 1 m of rope hanging on each side, well over the 0.5 asked for.
    EXPECT_LT(p.front().y, c.top - 0.5f) << "the ends hang down the sides";
    EXPECT_LT(p.back().y, c.top - 0.5f);
  } else {
    // Undamped free fall covers about 44 m in 3 seconds, so -10 leaves plenty of room for damping.
    EXPECT_LT(middle.y, -10) << "falls through";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RopeDrapeTest,
    ::testing::Values(
        DrapeCase{"Box",
                  [](GameObject& o) {
                    o.AddComponent<BoxCollider>()->SetSize({1, 1, 1});
                  },
                  0.5f, true},
        DrapeCase{"TurnedBox",
                  [](GameObject& o) {
                    o.GetTransform().SetRotation(Quat::Euler({0, 45, 0}));
                    // The collider keeps its default size, so half of the 0.5 scale gives the top
                    // of 0.25. This checks that both rotation and scale reach the rope's
                    // collisions.
                    o.GetTransform().SetLocalScale({1, 0.5f, 1});
                    o.AddComponent<BoxCollider>();
                  },
                  0.25f, true},
        DrapeCase{"Sphere", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, 0.5f, true},
        DrapeCase{"Capsule",
                  [](GameObject& o) {
                    auto* c = o.AddComponent<CapsuleCollider>();
                    // Direction 2 lays the capsule level, so its top is just the radius of 0.3.
                    c->SetDirection(2);
                    c->SetRadius(0.3f);
                  },
                  0.3f, true},
        DrapeCase{"Trigger", [](GameObject& o) { o.AddComponent<BoxCollider>()->SetTrigger(true); }, 0.5f,
                  false},
        DrapeCase{"Body",
                  [](GameObject& o) {
                    o.AddComponent<BoxCollider>();
                    // The same box stops the rope when it has no Rigidbody. With one, even a
                    // kinematic one, the rope falls through.
                    o.AddComponent<Rigidbody>()->SetKinematic(true);
                  },
                  0.5f, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(RopeTest, CollisionsCanBeSwitchedOffOrMaskedByLayer) {
  GameObject* box = GameObject::Create("Box");
  box->AddComponent<BoxCollider>();
  box->SetLayer(9);
  Rope* rope = MakeRope({-1.5f, 1.5f, 0}, Vec3::Right(), 3);
  // Clears bit 9 and leaves the other layers on, so only the box's layer is ignored.
  rope->SetCollisionMask(~(1 << 9));
  Seconds(1.5);
  EXPECT_LT(rope->Positions()[15].y, -2) << "masked out";
  // Puts the rope back above the box. Otherwise the second check would pass on the first fall
  // alone.
  rope->ResetParticles();
  // Lets the box's layer in again, so that the switch on the next line is the only thing left to
  // prevent a collision.
  rope->SetCollisionMask(Layers::kAllLayers);
  rope->SetCollisions(false);
  Seconds(1.5);
  EXPECT_LT(rope->Positions()[15].y, -2) << "switched off";
}

TEST_F(RopeTest, TheRenderersOnTheRopeAndItsChildrenReceiveTheParticlePositions) {
  Rope* rope = MakeRope({0, 3, 0}, Vec3::Right(), 1);
  auto* tube = rope->GetGameObject().AddComponent<RopeRenderer>(Material::Create(Color::Red()));
  // The chain sits on a child object to show that the rope looks for renderers below itself, not
  // just on its own object.
  GameObject* child = GameObject::Create("Links", &rope->GetTransform());
  auto* chain = child->AddComponent<ChainRenderer>();
  // A rope of its own below this one feeds its own renderer.
  GameObject* other = GameObject::Create("Other", &rope->GetTransform());
  other->GetTransform().SetPosition({5, 5, 5});
  other->AddComponent<Rope>();
  auto* otherTube = other->AddComponent<RopeRenderer>(Material::Create(Color::Blue()));
  // Holding one end makes the rope swing, so stale points from the first layout would fail the
  // last check.
  Attach(rope, Anchor({0, 3, 0}), 0);
  Seconds(0.5);
  ASSERT_EQ(tube->Points().size(), 11u);
  EXPECT_EQ(tube->Points(), rope->Positions());
  EXPECT_EQ(chain->Points(), rope->Positions());
  // The nested rope stands elsewhere, so its points would differ if the outer rope had fed this
  // renderer.
  EXPECT_EQ(otherTube->Points(), other->GetComponent<Rope>()->Positions());
  EXPECT_LT(rope->Positions().back().y, 3 - 0.3f) << "the points fed are the moving ones";
}

// The parameter is true to destroy the target and false to deactivate it.
class RopeLetGoTest : public RopeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RopeLetGoTest, AnAttachmentWhoseTargetIsDestroyedOrInactiveLetsGo) {
  const bool destroy = GetParam();
  GameObject* target = Anchor({0, 5, 0});
  Rope* rope = MakeRope({0, 5, 0}, Vec3::Right(), 1);
  ParticleAttachment* a = Attach(rope, target, 0);
  Seconds(1);
  ASSERT_TRUE(a->Holding());
  EXPECT_NEAR(rope->Positions()[0].y, 5, 1e-4f);
  if (destroy)
    Destroy(target);
  else
    target->SetActive(false);
  Seconds(1);
  EXPECT_FALSE(a->Holding());
  EXPECT_TRUE(a->HeldParticles(*rope).empty());
  // A destroyed target reads back as null, while an inactive one is remembered so that the
  // attachment can resume.
  EXPECT_EQ(a->Target() == nullptr, destroy);
  // One second of undamped fall is about 4.9 m, from y = 5 down to about 0.1.
  EXPECT_LT(rope->Positions()[0].y, 1) << "falls freely";
  EXPECT_TRUE(AllFinite(*rope));
  if (!destroy) {
    target->SetActive(true);
    Seconds(0.5);
    // Reactivation alone is enough: the fallen particle is brought back to the target without a
    // new SetTarget call.
    EXPECT_NEAR(rope->Positions()[0].y, 5, 1e-4f) << "takes hold again";
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, RopeLetGoTest, ::testing::Bool());

TEST_F(RopeTest, StiffRopeShakenForAMinuteStaysFiniteAndWhole) {
  GameObject* hand = Anchor({0, 3, 0});
  // Stands exactly at the rope's lower end, 3 - 2 = 1, so the run starts without a jolt.
  GameObject* weight = Anchor({0, 1, 0});
  weight->AddComponent<SphereCollider>()->SetRadius(0.2f);
  weight->AddComponent<Rigidbody>()->SetMass(5);
  GameObject* floor = GameObject::Create("Floor");
  // The floor is 1 thick and centred at -0.5, so its top is at y = 0.
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  Rope* rope = MakeRope({0, 3, 0}, Vec3::Down(), 2, 20);
  rope->SetBendingStiffness(1);
  rope->SetIterations(30);
  rope->SetSubsteps(10);
  rope->SetDamping(0);
  // A 0.1 kg rope carrying 5 kg is a ratio of 1 to 50, which is hard for an iterative solver to
  // keep from stretching.
  rope->SetMass(0.1f);
  Attach(rope, hand, 0);
  Attach(rope, weight, -1, AttachmentMode::Dynamic);
  float worst = 0;
  // 3600 frames, one minute at 60 frames per second.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    // Integer division holds each side for 30 frames: 0 to 29 give x = -0.8, 30 to 59 give 0.8.
    // Each switch is a jump of 1.6 in a single frame.
    const float t = static_cast<float>(frame) / 60.0f;
    // Jerks the hand about every half second.
    hand->GetTransform().SetPosition({(frame / 30) % 2 ? 0.8f : -0.8f, 3 + std::sin(t * 7) * 0.5f, 0});
    Frames(1);
    // Checked on each frame and fatal, so a failure names the first bad frame.
    ASSERT_TRUE(AllFinite(*rope)) << "at frame " << frame;
    const std::vector<Vec3>& p = rope->Positions();
    // Keeps the longest segment seen over the whole run, so a brief tear counts even if the rope
    // recovers.
    for (size_t i = 1; i < p.size(); ++i) worst = std::max(worst, Vec3::Distance(p[i - 1], p[i]));
  }
  // 20 segments per unit gives a spacing of 0.05, so no segment may reach 0.1.
  EXPECT_LT(worst, 2 * rope->RestSpacing()) << "no segment tore";
  EXPECT_LT(Vec3::Distance(weight->GetTransform().Position(), hand->GetTransform().Position()), 2.5f);
}

TEST_F(RopeTest, BadSettingsAreRefusedWithAMessageAndChangeNothing) {
  Rope* rope = MakeRope({0, 0, 0}, Vec3::Right(), 2);
  auto* a = rope->GetGameObject().AddComponent<ParticleAttachment>();
  // Capture begins before the bad calls, so that their warnings are all recorded.
  testsupport::LogCapture log;
  rope->SetLength(-1);
  // NaN compares false with everything, so a plain test for values of zero or less would let it
  // through.
  rope->SetLength(NAN);
  rope->SetResolution(0);
  // At resolution 10 this would need 10001 particles, so a length that is valid by itself can
  // still be refused.
  rope->SetLength(1000);  // too many particles
  rope->SetBendingStiffness(1.5f);
  rope->SetIterations(0);
  rope->SetMass(0);
  a->SetParticles(3, 0);
  // Compares the whole list, so a missing, extra or reordered warning fails too.
  EXPECT_EQ(
      log.Messages(LogLevel::Warning),
      (std::vector<std::string>{
          "Rope on \"Rope\": length -1 refused", "Rope on \"Rope\": length nan refused",
          "Rope on \"Rope\": resolution 0 refused", "Rope on \"Rope\": length 1000 refused",
          "Rope on \"Rope\": bending stiffness 1.5 refused", "Rope on \"Rope\": iteration count 0 refused",
          "Rope on \"Rope\": mass 0 refused", "ParticleAttachment on \"Rope\": particle count 0 refused"}));
  EXPECT_EQ(rope->Length(), 2);
  EXPECT_EQ(rope->Resolution(), 10);
  // This value, the iterations, the mass and the count were never set successfully, so they must
  // still be the defaults.
  EXPECT_EQ(rope->BendingStiffness(), 0);
  EXPECT_EQ(rope->Iterations(), 4);
  EXPECT_EQ(rope->Mass(), 0.5f);
  EXPECT_EQ(a->Count(), 1);
  Frames(1);
  // 2 * 10 + 1 = 21, so the particles too are built from the settings that were kept.
  EXPECT_EQ(rope->ParticleCount(), 21);
}

}  // namespace
