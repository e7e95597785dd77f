#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/RopeRenderer.h"
#include "engine/rope/ParticleAttachment.h"
#include "engine/rope/Rope.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::HeapAllocations;

namespace {

// Counts the contact starts it receives.
struct ContactCounter : Component {
  int contacts = 0;
  void OnCollisionEnter(const Collision& collision) override { contacts += collision.ContactCount() > 0; }
};

// Casts a ray down every frame, as the enemies' ground checks do.
struct GroundProbe : Component {
  bool grounded = false;
  void Update() override {
    RaycastHit hit;
    grounded = Physics::Raycast(GetTransform().Position(), Vec3::Down(), hit, 2);
  }
};

class SteadyFrameAllocationTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    engine.AddModule<PhysicsWorld>();
    LoadScene([](Scene&) {});
  }
};

// Ropes draped over a ledge, held by static attachments and one dynamic one and drawn as tubes, a ball
// bouncing on the ground (a contact start at every bounce) and a ray cast every frame: once the first two
// seconds (the first bounce among them) have grown every buffer, frames allocate nothing.
TEST_F(SteadyFrameAllocationTest, RopesContactsAndQueriesAllocateNothingPerFrame) {
  GameObject* ground = GameObject::Create("Ground");
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  auto* floor = ground->AddComponent<BoxCollider>();
  floor->SetSize({20, 1, 20});
  floor->SetBounciness(1);
  GameObject* ledge = GameObject::Create("Ledge");
  ledge->GetTransform().SetPosition({0, 1, 0});
  ledge->AddComponent<BoxCollider>()->SetSize({4, 0.4f, 1});

  GameObject* ball = GameObject::Create("Ball");
  ball->GetTransform().SetPosition({3, 2, 0});
  auto* sphere = ball->AddComponent<SphereCollider>();
  sphere->SetRadius(0.3f);
  sphere->SetBounciness(1);
  ball->AddComponent<Rigidbody>();
  auto* counter = ball->AddComponent<ContactCounter>();
  auto* probe = ball->AddComponent<GroundProbe>();

  GameObject* hook = GameObject::Create("Hook");
  hook->GetTransform().SetPosition({-1, 1.3f, -0.4f});
  GameObject* weight = GameObject::Create("Weight");
  weight->GetTransform().SetPosition({-1, 1.3f, 2});
  weight->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
  weight->AddComponent<Rigidbody>();
  auto material = Material::Create(Color::Red());
  for (int i = 0; i < 2; ++i) {
    GameObject* o = GameObject::Create("Rope");
    o->GetTransform().SetPositionAndRotation({-1 + i * 0.5f, 1.3f, -0.4f},
                                             Quat::LookRotation(Vec3::Forward()));
    auto* rope = o->AddComponent<Rope>();
    rope->SetLength(2.5f);
    o->AddComponent<RopeRenderer>(material);
    o->AddComponent<ParticleAttachment>()->SetTarget(&hook->GetTransform());
    if (i == 0) {
      auto* toWeight = o->AddComponent<ParticleAttachment>();
      toWeight->SetTarget(&weight->GetTransform());
      toWeight->SetParticles(-1);
      toWeight->SetMode(AttachmentMode::Dynamic);
    }
  }

  Seconds(2);
  const int contactsBefore = counter->contacts;
  for (int frame = 0; frame < 300; ++frame) {
    const HeapAllocations before = HeapAllocations::Now();
    engine.RunFrame(1.0 / 60.0);
    const HeapAllocations used = HeapAllocations::Now() - before;
    EXPECT_EQ(used.count, 0u) << "frame " << frame << ": " << used.bytes << " bytes";
  }
  EXPECT_GT(counter->contacts, contactsBefore) << "the ball kept bouncing";
  EXPECT_TRUE(probe->grounded || counter->contacts > 0);
}

}  // namespace
