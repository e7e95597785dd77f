/*
 * Plays small scenes in fixed steps and checks what the collision and trigger callbacks report,
 * which pairs may meet, and how changes of layer, trigger flag and material take hold during play.
 * Probe components count the events and keep the latest one, while positions show whether a body
 * was stopped or let through. Where several cases share a test, they either stand far enough apart
 * not to touch or are destroyed before the next one starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "tests/engine/physics/PhysicsScene.h"

using namespace engine;
using physicstest::PhysicsScene;
using physicstest::Probe;

namespace {

class ContactTest : public PhysicsScene {};

TEST_F(ContactTest, ContactStartIsReportedOnceToBothSides) {
  GameObject* floor = Floor();
  Probe* floorProbe = floor->AddComponent<Probe>();
  // The ball's centre falls from 2 to its resting height of 0.5. A drop of 1.5 under earth gravity
  // ends at about 5.4 units per second, hence the bound of -5 further down.
  GameObject* ball = Ball("Ball", {0, 2, 0});
  Body(ball);
  Probe* ballProbe = ball->AddComponent<Probe>();
  Steps(150);  // lands and rests
  EXPECT_EQ(ballProbe->contacts, 1);
  EXPECT_EQ(floorProbe->contacts, 1);
  EXPECT_EQ(ballProbe->last.collider, floor->GetComponent<Collider>());
  // The floor has no Rigidbody, so the ball can identify it by collider alone.
  EXPECT_EQ(ballProbe->last.rigidbody, nullptr);
  EXPECT_EQ(floorProbe->last.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_EQ(floorProbe->last.gameObject, ball);
  ASSERT_GE(ballProbe->last.ContactCount(), 1);
  const ContactPoint& p = ballProbe->last.GetContact(0);
  EXPECT_NEAR(p.point.y, 0, 0.05f);
  // Each side gets its own view of the contact: the normal points towards the receiver, so its
  // sign flips between the two probes.
  EXPECT_NEAR(p.normal.y, 1, 1e-3f) << "from the floor towards the ball";
  EXPECT_NEAR(floorProbe->last.GetContact(0).normal.y, -1, 1e-3f);
  EXPECT_EQ(p.thisCollider, ball->GetComponent<Collider>());
  EXPECT_LT(ballProbe->last.relativeVelocity.y, -5) << "it hit at falling speed";

  ball->GetTransform().SetPosition({0, 2, 0});  // lifted off: the next landing is a new start
  Steps(100);
  EXPECT_EQ(ballProbe->contacts, 2);
}

TEST_F(ContactTest, ContactsReachTheBodysObjectFromChildColliders) {
  Floor();
  GameObject* cart = GameObject::Create("Cart");
  cart->GetTransform().SetPosition({0, 2, 0});
  Body(cart);
  // The cart has no collider of its own, so its single event has to come through the wheel. One
  // landing is reported once to the collider's object and once to the body's object.
  Probe* cartProbe = cart->AddComponent<Probe>();
  GameObject* wheel = Ball("Wheel", {0, 2, 0});
  wheel->GetTransform().SetParent(&cart->GetTransform());
  Probe* wheelProbe = wheel->AddComponent<Probe>();
  Steps(100);
  EXPECT_EQ(wheelProbe->contacts, 1);
  EXPECT_EQ(cartProbe->contacts, 1);
}

TEST_F(ContactTest, TriggerEnterIsReportedOnceAndDoesNotStopTheBody) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 1, 4});
  zone->GetComponent<Collider>()->SetTrigger(true);
  Probe* zoneProbe = zone->AddComponent<Probe>();
  GameObject* ball = Ball("Ball", {0, 3, 0});
  Body(ball);
  Probe* ballProbe = ball->AddComponent<Probe>();
  // 60 steps are 1.2 s, a free fall of about 7 units: from 3 to about -4, right through the zone.
  Steps(60);
  EXPECT_LT(ball->GetTransform().Position().y, -3);
  EXPECT_EQ(zoneProbe->triggers, 1);
  EXPECT_EQ(ballProbe->triggers, 1);
  EXPECT_EQ(zoneProbe->lastTrigger, ball->GetComponent<Collider>());
  EXPECT_EQ(zoneProbe->contacts + ballProbe->contacts, 0);
}

TEST_F(ContactTest, KinematicTriggerMeetsStaticColliders) {
  Box("Wall", {3, 0, 0});
  GameObject* sensor = Ball("Sensor", {0, 0, 0});
  sensor->GetComponent<Collider>()->SetTrigger(true);
  Rigidbody* body = Body(sensor);
  body->SetKinematic(true);
  Probe* probe = sensor->AddComponent<Probe>();
  // The wall's near face is at x = 2.5 and the sensor's radius is 0.5, so they meet around i = 20.
  // The overlap lasts through the remaining moves and must not be reported again.
  for (int i = 1; i <= 30; ++i) {
    body->MovePosition({0.1f * i, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(probe->triggers, 1);
}

TEST_F(ContactTest, IgnoredLayersPassThrough) {
  Layers::SetLayerName(8, "Ground");
  Layers::SetLayerName(11, "Ghost");
  Layers::IgnoreLayerCollision(8, 11);
  Floor()->SetLayer(8);
  GameObject* ghost = Ball("Ghost", {0, 1, 0});
  ghost->SetLayer(11);
  Body(ghost);
  // The control: this ball stays on the default layer and lands on the same floor, which shows
  // that the floor is solid and that ignoring 8 against 11 affects no other pair here.
  GameObject* ball = Ball("Ball", {3, 1, 0});
  Body(ball);
  Steps(60);
  EXPECT_LT(ghost->GetTransform().Position().y, -2);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
}

// The pair rules are checked every step: a change of layer or trigger flag made in play, while a ball falls
// towards its floor, lets it through, whichever side the change is made on.
TEST_F(ContactTest, RuleChangesInPlayCountFromTheNextStep) {
  Layers::SetLayerName(8, "Ground");
  Layers::SetLayerName(11, "Ghost");
  Layers::SetLayerName(12, "Phantom");
  Layers::IgnoreLayerCollision(8, 11);
  Layers::IgnoreLayerCollision(12, 0);  // the balls' layer
  struct Case {
    const char* name;
    std::function<void(GameObject& floor, GameObject& ball)> change;
  };
  // The first case is the control. The others change one side each: ball layer 11 against floor
  // layer 8, floor layer 12 against ball layer 0, and the floor's trigger flag.
  const Case cases[] = {
      {"nothing changed", [](GameObject&, GameObject&) {}},
      {"ball on an ignored layer", [](GameObject&, GameObject& ball) { ball.SetLayer(11); }},
      {"floor on an ignored layer", [](GameObject& floor, GameObject&) { floor.SetLayer(12); }},
      {"floor made a trigger",
       [](GameObject& floor, GameObject&) { floor.GetComponent<Collider>()->SetTrigger(true); }},
  };
  std::vector<std::pair<GameObject*, GameObject*>> scenes;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Floors 2 wide at a spacing of 5 keep a falling ball clear of its neighbours.
    const float x = static_cast<float>(i) * 5;
    GameObject* floor = Box("Floor", {x, -0.5f, 0}, {2, 1, 2});
    floor->SetLayer(8);
    GameObject* ball = Ball("Ball", {x, 1.5f, 0});
    Body(ball);
    scenes.emplace_back(floor, ball);
  }
  // 0.2 s of falling takes the centre from 1.5 to about 1.3. It is still above the contact height
  // of 0.5, so the change comes before any touch.
  Steps(10);  // falling, near the floor
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_GT(scenes[i].second->GetTransform().Position().y, 0.6f) << cases[i].name;
    cases[i].change(*scenes[i].first, *scenes[i].second);
  }
  Steps(60);
  EXPECT_NEAR(scenes[0].second->GetTransform().Position().y, 0.5f, 0.02f) << cases[0].name;
  for (size_t i = 1; i < std::size(cases); ++i)
    EXPECT_LT(scenes[i].second->GetTransform().Position().y, -2) << cases[i].name;
}

// A material set while its collider is in the world reaches the simulation at once: on a static collider's
// own object and on the body the collider shapes. A pair's bounciness is the average of the two.
TEST_F(ContactTest, BouncinessSetDuringPlayTakesEffectAtOnce) {
  struct Case {
    const char* name;
    bool floorBouncy, ballBouncy, bounces;
  };
  const Case cases[] = {
      {"static floor", true, false, true}, {"body", false, true, true}, {"neither", false, false, false}};
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // The floors are 20 deep and 30 apart, so scenes left over from earlier cases can't interfere.
    const float z = 30.0f * static_cast<float>(i);
    GameObject* floor = Box("Floor", {0, -0.5f, z}, {20, 1, 20});
    GameObject* ball = Ball("Ball", {0, 2, z});
    Body(ball);
    // One step puts both colliders into the simulation, so the setters below act on objects that
    // already exist there.
    Steps(1);
    if (c.floorBouncy) floor->GetComponent<Collider>()->SetBounciness(1);
    if (c.ballBouncy) ball->GetComponent<Collider>()->SetBounciness(1);
    float highestAfterLanding = -1;
    for (int step = 0; step < 60; ++step) {
      Steps(1);
      const float y = ball->GetTransform().Position().y;
      // -1 means not landed yet. Tracking starts once the centre drops below 0.6, otherwise the
      // starting height of 2 would count as the peak.
      if (highestAfterLanding >= 0 || y < 0.6f) highestAfterLanding = std::max(highestAfterLanding, y);
    }
    // One bouncy side gives the pair a bounciness of 0.5. Half the impact speed rises to a quarter
    // of the drop, 1.5 / 4 = 0.375, for a peak near 0.87. Without bounce the centre stays close to
    // 0.5.
    if (c.bounces)
      EXPECT_GT(highestAfterLanding, 0.65f) << "it rebounds well clear of its resting height";
    else
      EXPECT_LT(highestAfterLanding, 0.55f);
  }
}

TEST_F(ContactTest, FrictionSetDuringPlayTakesEffectAtOnce) {
  for (bool slippery : {false, true}) {
    SCOPED_TRACE(slippery ? "slippery" : "default friction");
    const float z = slippery ? 30.0f : 0.0f;
    GameObject* floor = Box("Floor", {0, -0.5f, z}, {20, 1, 20});
    GameObject* crate = Box("Crate", {0, 0.5f, z});
    Rigidbody* body = Body(crate);
    Steps(1);
    if (slippery) {
      // Both sides are set to 0, so the outcome doesn't depend on how the pair combines its two
      // values.
      floor->GetComponent<Collider>()->SetFriction(0);
      crate->GetComponent<Collider>()->SetFriction(0);
    }
    body->SetVelocity({4, 0, 0});
    // 50 steps are one second, so an unhindered crate covers about 4 units.
    Steps(50);
    const float x = crate->GetTransform().Position().x;
    if (slippery)
      EXPECT_GT(x, 3.5f) << "nothing slows it";
    else
      EXPECT_LT(x, 2.0f) << "friction 0.6 stops it within about 1.4 m";
  }
}

// Destroys what it touches and switches its own object off: the remaining callbacks of the step must cope.
TEST_F(ContactTest, DestroyingAndDeactivatingInsideCallbacksIsSafe) {
  Floor();
  GameObject* hammer = Box("Hammer", {0, 1, 0}, {6, 0.5f, 1});
  Body(hammer);
  Probe* probe = hammer->AddComponent<Probe>();
  // The hammer's flat underside spans all five nails, whose tops are level, so one step can bring
  // several contacts. The first one destroys its nail and switches the hammer off, which leaves
  // one recorded contact and four nails.
  probe->onContact = [&](const Collision& c) {
    if (c.gameObject->Name() == "Nail") Destroy(c.gameObject);
    hammer->SetActive(false);
  };
  std::vector<GameObject*> nails;
  for (int i = -2; i <= 2; ++i) {
    nails.push_back(Box("Nail", {static_cast<float>(i), 0.25f, 0}, {0.3f, 0.5f, 0.3f}));
    Body(nails.back());
  }
  Steps(40);
  EXPECT_FALSE(hammer->ActiveSelf());
  EXPECT_EQ(probe->contacts, 1) << "nothing reaches an object switched off in a callback";
  int alive = 0;
  // The nails were given no tag, so they are looked up under the default one and then told apart
  // by name.
  for (GameObject* n : GameObject::FindGameObjectsWithTag("Untagged"))
    if (n->Name() == "Nail") ++alive;
  EXPECT_EQ(alive, 4);
  hammer->SetActive(true);
  Steps(40);
  EXPECT_GE(probe->contacts, 2) << "back in the world, it touches again";
}

}  // namespace

namespace {

// A small fast body against a thin plate: at 100 units per second it moves two units a step, far more
// than the plate's thickness; swept, it stops at the plate and reports the contact.
class ContinuousContactTest : public PhysicsScene {};

TEST_F(ContinuousContactTest, AFastSmallBodyHitsAThinPlateOnlyWhenSwept) {
  for (bool continuous : {false, true}) {
    SCOPED_TRACE(continuous ? "swept" : "discrete");
    GameObject* plate = Box("Plate", {0, 0, 5.1f}, {2, 2, 0.05f});
    Probe* plateProbe = plate->AddComponent<Probe>();
    GameObject* shot = Ball("Shot", {0, 0, 0}, 0.15f);
    Rigidbody* body = Body(shot, 0.2f);
    body->SetUseGravity(false);
    body->SetContinuousCollision(continuous);
    Steps(1);
    // The plate fills z from 5.075 to 5.125. In discrete steps the centre goes 2, 4, 6: with a
    // radius of 0.15 the shot ends at 4.15 before the plate and begins at 5.85 behind it, so no
    // step sees an overlap.
    body->SetVelocity({0, 0, 100});
    Steps(10);
    EXPECT_EQ(plateProbe->contacts, continuous ? 1 : 0);
    EXPECT_EQ(shot->GetTransform().Position().z < 5.1f, continuous) << shot->GetTransform().Position().z;
    // Both passes use the same coordinates, so this plate and shot must be gone before the next
    // pass builds its own.
    Destroy(plate);
    Destroy(shot);
    Steps(1);
  }
}

}  // namespace
