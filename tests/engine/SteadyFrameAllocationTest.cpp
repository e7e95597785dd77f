/*
 * Checks that running frames take no heap memory, by comparing allocation counts from before and
 * after a frame. One test measures 300 steady frames of ropes, contacts and ray casts; the other
 * runs a table of single changes, each measured together with the frame that follows it. Both
 * first run some frames unmeasured, so that buffers can grow and objects settle. The scenes must
 * therefore be built and warmed up before the first count is taken.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
  // The comparison adds 1 or 0, so a collision counts once however many contact points it has.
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
  // Full bounciness on both the floor and the ball keeps the ball bouncing, so contact starts go
  // on happening in the measured frames.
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
    // The ledge's top is at 1 + 0.4 / 2 = 1.2, so ropes that start at 1.3 begin just above it.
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
  // Remembered so that the check after the loop counts only bounces in the measured frames.
  // Without one, the loop would prove nothing about contacts.
  const int contactsBefore = counter->contacts;
  // 300 frames of 1/60 second make five simulated seconds.
  for (int frame = 0; frame < 300; ++frame) {
    const HeapAllocations before = HeapAllocations::Now();
    engine.RunFrame(1.0 / 60.0);
    // Taken before the check, so that nothing the check allocates is counted.
    const HeapAllocations used = HeapAllocations::Now() - before;
    EXPECT_EQ(used.count, 0u) << "frame " << frame << ": " << used.bytes << " bytes";
  }
  EXPECT_GT(counter->contacts, contactsBefore) << "the ball kept bouncing";
  EXPECT_TRUE(probe->grounded || counter->contacts > 0);
}

// What play does now and then to a built scene: each case builds its objects, lets them settle, then
// makes one change in the measured frame. None of them may take heap memory (the scene's own set-up
// reserved what they need).
struct PlayEvent {
  const char* name;
  // Split in two so that building the scene and storing the returned function both lie outside the
  // measured part.
  std::function<std::function<void()>()> build;  // builds the scene, returns the change
};

// The box is 0.5 wide, so two of them set 0.6 apart along an axis leave a gap of 0.1.
GameObject* Box(const char* name, Vec3 position, Transform* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->GetTransform().SetPosition(position);
  o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  return o;
}

const std::vector<PlayEvent>& PlayEvents() {
  static const std::vector<PlayEvent> events = {
      {"a body's collider switched off and on again rebuilds its shape",
       [] {
         GameObject* body = Box("Body", {0, 2, 0});
         // Without gravity the body does not fall away during the settling frames.
         body->AddComponent<Rigidbody>()->SetUseGravity(false);
         auto* part = Box("Part", {0.6f, 2, 0}, &body->GetTransform())->GetComponent<BoxCollider>();
         return std::function<void()>([part] {
           part->SetEnabled(false);
           // Brings the world up to date while the collider is off; otherwise the two switches
           // could cancel out unseen.
           PhysicsWorld::Current().SyncTransforms();
           part->SetEnabled(true);
         });
       }},
      {"an inactive body under a deep parent activated joins the world and its depth order",
       [] {
         Box("Shallow", {3, 2, 0})->AddComponent<Rigidbody>()->SetUseGravity(false);
         GameObject* parent = GameObject::Create("Parent");
         GameObject* deep = Box("Deep", {0, 2, 0}, &parent->GetTransform());
         deep->AddComponent<Rigidbody>()->SetUseGravity(false);
         Box("Later", {-3, 2, 0})->AddComponent<Rigidbody>()->SetUseGravity(false);
         // Switched off only after the other bodies exist, so that it joins them in the measured
         // change.
         deep->SetActive(false);
         return std::function<void()>([deep] { deep->SetActive(true); });
       }},
      {"a body deactivated hands its colliders on",
       [] {
         GameObject* outer = Box("Outer", {0, 2, 0});
         outer->AddComponent<Rigidbody>()->SetUseGravity(false);
         GameObject* inner = Box("Inner", {0.6f, 2, 0}, &outer->GetTransform());
         inner->AddComponent<Rigidbody>()->SetUseGravity(false);
         Box("InnerPart", {1.2f, 2, 0}, &inner->GetTransform());
         // With this body disabled, the nearest body above Inner's and InnerPart's colliders is
         // Outer's.
         auto* innerBody = inner->GetComponent<Rigidbody>();
         return std::function<void()>([innerBody] { innerBody->SetEnabled(false); });
       }},
      {"objects and components destroyed together",
       [] {
         std::vector<GameObject*> doomed;
         for (int i = 0; i < 40; ++i) doomed.push_back(Box("Doomed", {i * 1.0f, 5, 0}));
         return std::function<void()>([doomed] {
           for (size_t i = 0; i < doomed.size(); ++i) {
             // Odd entries lose the whole object and even ones just their collider, 20 of each, so
             // both kinds of destruction meet in one frame.
             if (i % 2)
               Destroy(doomed[i]);
             else
               Destroy(doomed[i]->GetComponent<BoxCollider>());
           }
         });
       }},
      {"a pooled rope activated draws its first points",
       [] {
         GameObject* o = GameObject::Create("Rope");
         o->GetTransform().SetPosition({0, 3, 0});
         auto* rope = o->AddComponent<Rope>();
         rope->SetLength(3);
         o->AddComponent<RopeRenderer>(Material::Create(Color::Red()));
         // Done while the scene is built, so that the first drawing after activation needs no new
         // memory.
         rope->ReserveRenderers();
         o->SetActive(false);
         return std::function<void()>([o] { o->SetActive(true); });
       }},
  };
  return events;
}

class PlayEventAllocationTest : public testsupport::EngineFixture,
                                public testing::WithParamInterface<PlayEvent> {
 protected:
  void SetUp() override { engine.AddModule<PhysicsWorld>(); }
};

TEST_P(PlayEventAllocationTest, TakesNoHeapMemory) {
  std::function<void()> change;
  // The case is built inside the scene's set-up. The change it returns points to objects of that
  // scene, which stays loaded until it has run.
  LoadScene([&](Scene&) {
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    change = GetParam().build();
  });
  Frames(10);
  const HeapAllocations before = HeapAllocations::Now();
  change();
  // Measured together with the change, because work such as destroying objects may be put off
  // until the frame runs.
  engine.RunFrame(1.0 / 60.0);
  const HeapAllocations used = HeapAllocations::Now() - before;
  EXPECT_EQ(used.count, 0u) << used.bytes << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Events, PlayEventAllocationTest, testing::ValuesIn(PlayEvents()),
                         [](const testing::TestParamInfo<PlayEvent>& paramInfo) {
                           // The events' own names contain spaces and apostrophes, which
                           // GoogleTest does not accept in test names, so the index is used.
                           return "Event" + std::to_string(paramInfo.index);
                         });

}  // namespace
