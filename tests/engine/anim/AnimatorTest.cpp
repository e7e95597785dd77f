/*
 * Drives a small state machine over a hierarchy of empty objects and reads the result back as
 * state names and part transforms. The fixture builds the character and its controller; a test
 * then sets parameters, lets frames pass and looks at what was posed. A frame is 1/60 s, so frame
 * counts stand for blend and clip times. The event test calls Step itself, because it needs exact
 * times within a clip. Two tests build a gift box of their own beside the character.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ProceduralClips.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Mode = AnimatorCondition::Mode;

namespace {

// A humanoid of empty parts, set up like a cutscene character.
class AnimatorTest : public testsupport::EngineFixture {
 protected:
  GameObject* man = nullptr;
  Animator* animator = nullptr;

  void SetUp() override {
    LoadScene([](Scene&) {});
    man = GameObject::Create("Man");
    GameObject* body = GameObject::Create("Body", &man->GetTransform());
    body->GetTransform().SetLocalPosition({0, 1, 0});
    for (const char* part : {"Head", "ArmL", "ArmR"}) GameObject::Create(part, &body->GetTransform());
    for (const char* part : {"LegL", "LegR"}) GameObject::Create(part, &man->GetTransform());
    animator = man->AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    // Parameters and states come before the transitions, since AddTransition throws on a name the
    // controller does not have yet. The first state added is the one the animator starts in. The
    // transition from Terrified to Attack has no condition and leaves by its exit time alone,
    // counted in passes of the clip.
    controller->AddParameter("Run", AnimatorParameterType::Trigger)
        .AddParameter("Terrified", AnimatorParameterType::Trigger)
        .AddParameter("Victory", AnimatorParameterType::Int)
        .AddState("Idle", ProceduralClips::Idle())
        .AddState("Run", ProceduralClips::Run(4))
        .AddState("Terrified", ProceduralClips::Terrified())
        .AddState("Attack", ProceduralClips::Attack())
        .AddState("Dance1", ProceduralClips::Dance(1))
        .AddState("Dance2", ProceduralClips::Dance(2))
        .AddTransition({"Idle", "Run", {{"Run", Mode::If}}, 0.2f, {}})
        .AddTransition({AnimatorTransition::kAnyState, "Terrified", {{"Terrified", Mode::If}}, 0, {}})
        .AddTransition({"Terrified", "Attack", {}, 0, 2.0f})
        .AddTransition({AnimatorTransition::kAnyState, "Dance1", {{"Victory", Mode::Equals, 1}}, 0.1f, {}})
        .AddTransition({AnimatorTransition::kAnyState, "Dance2", {{"Victory", Mode::Equals, 2}}, 0.1f, {}});
    animator->SetController(controller);
  }
  // Legs hang directly under the man, while head and arms hang under the body, so a name not found
  // at the first level is looked up as "Body/name". The name must be one of the parts SetUp made.
  Transform& Part(const std::string& name) {
    Transform* t = man->GetTransform().Find(name);
    return t ? *t : *man->GetTransform().Find("Body/" + name);
  }
};

}  // namespace

TEST_F(AnimatorTest, TriggersTakeTheirTransitionOnceAndAreUsedUp) {
  EXPECT_EQ(animator->CurrentState(), "Idle");
  animator->SetTrigger("Terrified");
  // The transition has a blend time of 0, so a single frame is enough to arrive.
  Frames(1);
  EXPECT_EQ(animator->CurrentState(), "Terrified");
  // Cowering: the arms, which hang along -Y at rest, point up to the head.
  EXPECT_LT(Part("ArmL").LocalRotation().Up().y, -0.5f);
  Frames(10);
  EXPECT_EQ(animator->CurrentState(), "Terrified");  // the trigger was used up: no re-entry

  // Two passes of the cowering clip later the exit-time transition goes on to the attack.
  Frames(100);
  EXPECT_EQ(animator->CurrentState(), "Attack");
  animator->SetTrigger("Run");  // no transition from Attack takes it: it waits
  Frames(5);
  EXPECT_EQ(animator->CurrentState(), "Attack");
}

// Unlike a trigger, an integer is not used up by the transition it causes: Victory still reads 2
// at the end. The any-state transition therefore keeps matching while Dance2 plays and must not
// enter it again, or the animator would still be in transition after nine frames, 0.15 s.
TEST_F(AnimatorTest, IntegerParametersPickTheStateAndStatesBlend) {
  animator->SetInteger("Victory", 2);
  Frames(3);  // 0.05 s of a 0.1 s blend
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(animator->NextState(), "Dance2");
  Frames(6);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->CurrentState(), "Dance2");
  EXPECT_EQ(animator->GetInteger("Victory"), 2);

  animator->SetInteger("Victory", 1);
  Frames(10);
  EXPECT_EQ(animator->CurrentState(), "Dance1");
}

TEST_F(AnimatorTest, BlendingMovesPartsPartWayBetweenTwoClips) {
  animator->Play("Terrified");
  Frames(1);
  Quat cowering = Part("ArmR").LocalRotation();
  animator->SetInteger("Victory", 1);
  // One frame is about a sixth of the 0.1 s blend, so the arm has left the first pose but is still
  // short of the second.
  Frames(1);
  ASSERT_TRUE(animator->IsInTransition());
  Quat blended = Part("ArmR").LocalRotation();
  Frames(10);
  Quat dancing = Part("ArmR").LocalRotation();
  // The two end poses must lie well apart, or the one-degree checks below would say little about a
  // blend.
  EXPECT_GT(Quat::Angle(cowering, dancing), 30);
  EXPECT_GT(Quat::Angle(blended, cowering), 1);
  EXPECT_GT(Quat::Angle(blended, dancing), 1);
}

TEST_F(AnimatorTest, RootMotionMovesTheCharacterOnlyWhenApplied) {
  man->GetTransform().SetRotation(Quat::Euler(0, 90, 0));  // facing +X
  animator->SetTrigger("Run");
  // A full second leaves the 0.2 s blend well behind, so the next second of root motion is
  // measured at full running speed.
  Frames(60);
  EXPECT_EQ(animator->CurrentState(), "Run");
  EXPECT_EQ(man->GetTransform().Position(), Vec3::Zero());  // in place: the legs move, the man does not
  EXPECT_NE(Part("LegL").LocalRotation(), Quat::Identity());

  animator->SetApplyRootMotion(true);
  Frames(60);
  Vec3 p = man->GetTransform().Position();
  EXPECT_NEAR(p.x, 4, 0.05f);  // 4 units a second along its facing
  EXPECT_NEAR(p.z, 0, 0.05f);
  // SetUp put the body at height 1; the clip's bob is added to that height and does not replace
  // it.
  EXPECT_NEAR(Part("Body").LocalPosition().y, 1, 0.06f);  // the bob keeps to the rest pose
}

// A controller rejects a bad transition when it is added, with a message naming the mistake,
// whereas an animator takes unknown parts and parameters at run time without throwing.
TEST_F(AnimatorTest, MistakesAreNamed) {
  AnimatorController c;
  c.AddParameter("open", AnimatorParameterType::Trigger).AddState("Closed", ProceduralClips::Idle());
  struct Case {
    AnimatorTransition transition;
    std::string mentions;
  } cases[] = {
      {{"Closed", "Open", {}, 0, {}}, "no state 'Open'"},
      {{"Closed", "Closed", {{"opne", Mode::If}}, 0, {}}, "no parameter 'opne'"},
      {{"Closed", "Closed", {{"open", Mode::Equals, 1}}, 0, {}}, "cannot be tested that way"},
  };
  for (const Case& k : cases) {
    try {
      c.AddTransition(k.transition);
      // Reached only when AddTransition did not throw, which is itself the failure.
      ADD_FAILURE() << k.mentions;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(k.mentions), std::string::npos) << e.what();
    }
  }
  // A clip of length 0 is refused.
  EXPECT_THROW(AnimationClip("Empty", 0, false), std::invalid_argument);

  // A clip naming a part the character lacks, and a parameter it lacks, change nothing else.
  GameObject* box = GameObject::Create("Box");
  auto* a = box->AddComponent<Animator>();
  auto gift = std::make_shared<AnimatorController>();
  gift->AddParameter("open", AnimatorParameterType::Trigger)
      .AddState("Closed", std::make_shared<AnimationClip>("Closed", 1.0f, true))
      .AddState("Open", ProceduralClips::GiftBoxOpen())
      .AddTransition({"Closed", "Open", {{"open", Mode::If}}, 0, {}});
  a->SetController(gift);
  EXPECT_TRUE(a->MissingParts().count("Lid"));
  // Names are case-sensitive: "Open" is a state here and not a parameter, so this call does
  // nothing and the next one opens the box.
  a->SetTrigger("Open");
  a->SetTrigger("open");
  Frames(3);
  EXPECT_EQ(a->CurrentState(), "Open");
}

TEST_F(AnimatorTest, TheGiftBoxLidOpens) {
  GameObject* box = GameObject::Create("Gift");
  GameObject* lid = GameObject::Create("Lid", &box->GetTransform());
  // The lid rests at 0.5, so the height above 0.8 expected below shows that the clip lifted it as
  // well as turning it.
  lid->GetTransform().SetLocalPosition({0, 0.5f, 0});
  auto* a = box->AddComponent<Animator>();
  auto gift = std::make_shared<AnimatorController>();
  gift->AddParameter("open", AnimatorParameterType::Trigger)
      .AddState("Closed", std::make_shared<AnimationClip>("Closed", 1.0f, true))
      .AddState("Open", ProceduralClips::GiftBoxOpen())
      .AddTransition({"Closed", "Open", {{"open", Mode::If}}, 0, {}});
  a->SetController(gift);
  a->SetTrigger("open");
  Frames(60);
  EXPECT_GT(lid->GetTransform().LocalPosition().y, 0.8f);
  EXPECT_GT(Quat::Angle(lid->GetTransform().LocalRotation(), Quat::Identity()), 90);
  EXPECT_NEAR(box->GetTransform().LocalScale().y, 1, 1e-4f);  // the squash springs back
}

TEST_F(AnimatorTest, ClipEventsCallTheAnimatedObjectOncePerPass) {
  std::vector<std::string> calls;
  // Makes an event handler that notes the animated object's name and a label. The handlers hold
  // the list by reference, so they may run only while this test's body does.
  auto record = [&calls](const char* what) {
    return [&calls, what](GameObject& animated) { calls.push_back(animated.Name() + ":" + what); };
  };
  // The clip is copied so that the events go onto this test's own clip.
  auto steps = std::make_shared<AnimationClip>(*ProceduralClips::Run(4));  // a 0.6 s loop
  steps->AddEvent(0.3f, record("right")).AddEvent(0, record("left"));
  auto blow = std::make_shared<AnimationClip>(*ProceduralClips::Attack());  // 1 s, once
  blow->AddEvent(0.35f, record("blow"));
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("Attack", AnimatorParameterType::Trigger)
      .AddState("Run", steps)
      .AddState("Attack", blow)
      .AddTransition({AnimatorTransition::kAnyState, "Attack", {{"Attack", Mode::If}}, 0.5f, {}});
  animator->SetController(controller);

  // The events at 0 and 0.3 fire, the clip wraps at 0.6 and the one at 0 fires again. Run is left
  // 0.05 s into its second pass.
  animator->Step(0.65f);  // one pass and a little: left, right, left
  EXPECT_EQ(calls, (std::vector<std::string>{"Man:left", "Man:right", "Man:left"}));
  calls.clear();
  animator->SetTrigger("Attack");
  // Run goes on from 0.05 to 0.45 and crosses 0.3, while Attack goes from 0 to 0.4 and crosses
  // 0.35. The 0.5 s blend is still under way.
  animator->Step(0.4f);  // blending: both clips are heard
  EXPECT_EQ(calls, (std::vector<std::string>{"Man:right", "Man:blow"}));
  animator->Step(0.1f);  // the blend ends
  EXPECT_EQ(animator->CurrentState(), "Attack");
  calls.clear();
  // Five seconds in all, far beyond the one-second clip, so a second pass would show up as another
  // "blow".
  for (int i = 0; i < 10; ++i) animator->Step(0.5f);
  EXPECT_TRUE(calls.empty());  // a clip that does not loop calls its events once
  // An event must lie within the clip, and 1.5 s is past its end.
  EXPECT_THROW(blow->AddEvent(1.5f, record("late")), std::invalid_argument);
}

// A trigger left pending would match the any-state transition as soon as Dance1 was entered and
// pull the animator back. Looking twice, half a second apart, also catches a late return.
TEST_F(AnimatorTest, ATriggerForTheStateItIsInIsUsedUpThere) {
  animator->SetTrigger("Terrified");
  Frames(1);
  animator->SetTrigger("Terrified");  // already cowering: nothing to do, and nothing left pending
  Frames(1);
  animator->SetInteger("Victory", 1);
  Frames(30);
  EXPECT_EQ(animator->CurrentState(), "Dance1");
  Frames(30);
  EXPECT_EQ(animator->CurrentState(), "Dance1");  // no bounce back to the cowering
}
