/*
 * Gives physics tests a running engine with an empty scene, short helpers that build objects, and
 * a component that records callbacks. A test typically creates its objects, advances time with
 * Steps, then reads transforms or a Probe. Box and Ball make colliders without a Rigidbody, which
 * stay static until Body is called on them.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace physicstest {

// An engine with the physics module and an empty scene; objects are made during play.
class PhysicsScene : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    world = &engine.AddModule<engine::PhysicsWorld>();
    LoadScene([](engine::Scene&) {});
  }
  // Layer names and ignored pairs are static, so they would leak into the next test.
  void TearDown() override { engine::Layers::Reset(); }

  engine::GameObject* Box(std::string name, engine::Vec3 position, engine::Vec3 size = engine::Vec3::One()) {
    engine::GameObject* o = engine::GameObject::Create(std::move(name));
    o->GetTransform().SetPosition(position);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    return o;
  }
  engine::Rigidbody* Body(engine::GameObject* o, float mass = 1) {
    auto* b = o->AddComponent<engine::Rigidbody>();
    b->SetMass(mass);
    return b;
  }
  engine::GameObject* Ball(std::string name, engine::Vec3 position, float radius = 0.5f) {
    engine::GameObject* o = engine::GameObject::Create(std::move(name));
    o->GetTransform().SetPosition(position);
    o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return o;
  }
  // A static slab whose top is at height `top`.
  engine::GameObject* Floor(float top = 0) { return Box("Floor", {0, top - 0.5f, 0}, {20, 1, 20}); }
  // Each frame is given exactly one fixed time step, so n frames advance physics by n steps; 50
  // make one second.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(engine::Clock::kFixedDeltaTime);
  }

  engine::PhysicsWorld* world = nullptr;
};

// Records the callbacks its object receives.
class Probe : public engine::Component {
 public:
  // The count and the copy are updated before the hook runs, so a hook that destroys or
  // deactivates objects leaves them correct.
  void OnCollisionEnter(const engine::Collision& c) override {
    ++contacts;
    last = c;
    if (onContact) onContact(c);
  }
  void OnTriggerEnter(engine::Collider& other) override {
    ++triggers;
    lastTrigger = &other;
    if (onTrigger) onTrigger(other);
  }
  int contacts = 0;
  int triggers = 0;
  engine::Collision last;
  // A plain pointer, valid only as long as the collider it names exists.
  engine::Collider* lastTrigger = nullptr;
  std::function<void(const engine::Collision&)> onContact;
  std::function<void(engine::Collider&)> onTrigger;
};

}  // namespace physicstest
