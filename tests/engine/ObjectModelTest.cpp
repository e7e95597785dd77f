/*
 * Checks the life cycle of game objects and components: waking, starting, frame order, activation,
 * destruction, quitting, and the transform tree. Most tests build a scene through the fixture,
 * step the engine with Frames or Seconds, and compare the callbacks that Recorder components wrote
 * to the shared g_log with an exact sequence. The order of entries is therefore part of the
 * contract, and tests clear the log wherever earlier callbacks would get in the way. Others read
 * handles, lookups or transforms directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ParentFrames.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by the components and modules in these tests, so one sequence shows how their callbacks
// interleave. SetUp empties it before each test.
std::vector<std::string> g_log;

// Writes "name.Callback" for each life-cycle call it receives. Per-frame calls are written only on
// request, so tests about waking and destroying can compare the whole log without frame noise.
class Recorder : public Component {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  void Awake() override { g_log.push_back(name_ + ".Awake"); }
  void OnEnable() override { g_log.push_back(name_ + ".OnEnable"); }
  void OnDisable() override { g_log.push_back(name_ + ".OnDisable"); }
  void Start() override { g_log.push_back(name_ + ".Start"); }
  void Update() override {
    if (logFrames) g_log.push_back(name_ + ".Update");
  }
  void LateUpdate() override {
    if (logFrames) g_log.push_back(name_ + ".LateUpdate");
  }
  void FixedUpdate() override {
    if (logFrames) g_log.push_back(name_ + ".FixedUpdate");
  }
  void OnDestroy() override { g_log.push_back(name_ + ".OnDestroy"); }
  void OnApplicationQuit() override { g_log.push_back(name_ + ".Quit"); }
  // Usually set after AddComponent returns, which is early enough because no frame callback has
  // run by then.
  bool logFrames = false;

 private:
  std::string name_;
};

class ObjectModel : public testsupport::EngineFixture {
 protected:
  void SetUp() override { g_log.clear(); }
};

}  // namespace

// Waking goes component by component, Awake directly followed by OnEnable, in creation order with
// the parent first. Start is held back until the first frame.
TEST_F(ObjectModel, SceneLoadWakesEverythingBeforeAnyFirstFrame) {
  LoadScene([](Scene&) {
    auto* a = GameObject::Create("A");
    a->AddComponent<Recorder>("a");
    auto* b = GameObject::Create("B", &a->GetTransform());
    b->AddComponent<Recorder>("b");
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  g_log.clear();
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "b.Start"}));
}

TEST_F(ObjectModel, FrameOrderIsStepsThenUpdateThenLateUpdate) {
  Recorder* r = nullptr;
  LoadScene([&](Scene&) { r = GameObject::Create("A")->AddComponent<Recorder>("a"); });
  r->logFrames = true;
  // Drops the Awake and OnEnable entries from loading, leaving just the frame's own calls.
  g_log.clear();
  Frames(1, 0.02);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  g_log.clear();
  // The first frame used up its 0.02 s exactly, so nothing is carried into this one. Start does
  // not appear again, as it runs once per component.
  Frames(1, 0.05);  // 0.05 s covers two 0.02 s steps (with 0.01 s carried over)
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// During a scene load AddComponent does not wake the component at once; Awake waits until the
// builder has filled in the fields. Outside a load, waking happens immediately, as the spawning
// test below shows.
TEST_F(ObjectModel, FieldsSetByTheBuilderAreSeenInAwake) {
  struct Reader : Component {
    int value = 0;
    // Tells two failures apart: -1 would mean that Awake never ran, 0 that it ran before the
    // builder set value.
    int seen = -1;
    void Awake() override { seen = value; }
  };
  Reader* r = nullptr;
  LoadScene([&](Scene&) {
    r = GameObject::Create("A")->AddComponent<Reader>();
    r->value = 7;  // scene data is filled in after the component is added
  });
  EXPECT_EQ(r->seen, 7);
}

TEST_F(ObjectModel, ActivationCascadesAndInactiveObjectsWakeLater) {
  GameObject *parent = nullptr, *child = nullptr;
  LoadScene([&](Scene&) {
    parent = GameObject::Create("P");
    // The parent is hidden before the child exists, so the child must take its state from the
    // hierarchy when it is created. Its own flag stays true, which is why showing the parent is
    // enough to wake it.
    parent->SetActive(false);
    child = GameObject::Create("C", &parent->GetTransform());
    child->AddComponent<Recorder>("c");
  });
  Frames(1);
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());

  // No load is in progress here, so Awake and OnEnable run inside this call; Start still waits for
  // the next frame.
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  Frames(1);
  EXPECT_EQ(g_log.back(), "c.Start");
  g_log.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
  g_log.clear();
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnEnable"}));  // no second Awake or Start
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(ObjectModel, ObjectMadeDuringUpdateStartsBeforeItsFirstUpdate) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      // Spawns one object in total, so the second frame adds nothing to the log.
      if (done) return;
      done = true;
      // Awake and OnEnable run inside AddComponent, before logFrames is set. That does no harm,
      // since the flag affects frame callbacks only.
      GameObject::Create("Spawned")->AddComponent<Recorder>("s")->logFrames = true;
    }
  };
  LoadScene([](Scene&) { GameObject::Create("Spawner")->AddComponent<Spawner>(); });
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));  // no LateUpdate before Start
  g_log.clear();
  // With the 1/60 s of the first frame the clock holds about 0.0177 s, still below the 0.02 s
  // step, so no FixedUpdate appears between Start and Update.
  Frames(1, 0.001);  // short enough that no physics step falls due
  EXPECT_EQ(g_log, (std::vector<std::string>{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(ObjectModel, DisabledComponentGetsNoFrames) {
  Recorder* r = nullptr;
  LoadScene([&](Scene&) { r = GameObject::Create("A")->AddComponent<Recorder>("a"); });
  Frames(1);
  r->logFrames = true;
  r->SetEnabled(false);
  // Removes the OnDisable entry that SetEnabled(false) wrote, so that an empty log means no frame
  // callbacks.
  g_log.clear();
  Frames(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{}));
  r->SetEnabled(true);
  // Start already ran in the first frame, so enabling again brings OnEnable alone.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnEnable"}));
}

TEST_F(ObjectModel, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReportGone) {
  struct Killer : Component {
    Handle<GameObject> victim;
    bool stillThereAfterDestroy = false;
    void Update() override {
      // After the victim is gone the handle reads false, which keeps later frames from destroying
      // it twice or overwriting the recorded result.
      if (!victim) return;
      engine::Destroy(victim.Get());
      // Read straight after the Destroy call: the object must stay reachable through its handle
      // until the frame ends.
      stillThereAfterDestroy = static_cast<bool>(victim);
    }
  };
  GameObject* target = nullptr;
  Killer* killer = nullptr;
  LoadScene([&](Scene&) {
    target = GameObject::Create("Target");
    GameObject::Create("Child", &target->GetTransform())->AddComponent<Recorder>("child");
    killer = GameObject::Create("Killer")->AddComponent<Killer>();
    killer->victim = target;
  });
  // Handles are taken while the objects are alive. After the frame the raw target pointer must not
  // be used, whereas a handle can still be asked whether its object exists.
  Handle<GameObject> handle(target);
  Handle<Recorder> childRecorder(
      target->GetTransform().GetChild(0)->GetGameObject().GetComponent<Recorder>());
  Frames(1);
  EXPECT_TRUE(killer->stillThereAfterDestroy);
  EXPECT_FALSE(handle);
  // Destroying the parent takes its child and the child's components along, so a handle to a
  // component deep in the tree reports gone as well.
  EXPECT_FALSE(childRecorder);
  EXPECT_EQ(GameObject::Find("Child"), nullptr);
  EXPECT_EQ(g_log.back(), "child.OnDestroy");
}

TEST_F(ObjectModel, DelayedDestroyWaitsGameTime) {
  GameObject* target = nullptr;
  LoadScene([&](Scene&) { target = GameObject::Create("T"); });
  Handle<GameObject> h(target);
  Destroy(target, 0.5f);
  // 0.45 s lies short of the 0.5 s delay, and the further 0.1 s brings the total to 0.55 s, past
  // it.
  Seconds(0.45);
  EXPECT_TRUE(h);
  Seconds(0.1);
  EXPECT_FALSE(h);
}

TEST_F(ObjectModel, DestroyingAComponentKeepsTheObject) {
  GameObject* o = nullptr;
  LoadScene([&](Scene&) { o = GameObject::Create("O"); });
  Recorder* r = o->AddComponent<Recorder>("r");
  // Removal comes in two stages: lookups stop finding the component at once, while OnDestroy and
  // the removal from Components() wait for the end of the frame.
  Destroy(r);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);  // already gone for lookups
  Frames(1);
  EXPECT_EQ(g_log.back(), "r.OnDestroy");
  EXPECT_TRUE(o->Components().empty());
}

// OnDestroy is paired with Awake: a component on an object that was never active gets neither.
// Three ways of dying are covered: destroying the object, destroying one component, and unloading
// the scene.
TEST_F(ObjectModel, ComponentsThatNeverWokeGetNoOnDestroy) {
  GameObject *asleep = nullptr, *asleepChild = nullptr, *woke = nullptr;
  LoadScene([&](Scene&) {
    asleep = GameObject::Create("Asleep");
    asleep->SetActive(false);
    asleep->AddComponent<Recorder>("asleep");
    auto* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    asleepChild = GameObject::Create("Child", &hidden->GetTransform());
    asleepChild->AddComponent<Recorder>("child");
    asleepChild->AddComponent<Recorder>("child extra");
    woke = GameObject::Create("Woke");
    woke->AddComponent<Recorder>("woke");
  });
  woke->SetActive(false);  // it woke before it was hidden, so it is owed its OnDestroy
  // Hiding woke has just logged its OnDisable, which is not what this test counts.
  g_log.clear();
  Destroy(asleep);
  // Index 1 is "child extra", the second Recorder added. The first one stays in place, so the
  // scene unload below has a component that never woke to deal with.
  Destroy(asleepChild->GetComponents<Recorder>()[1]);
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{}));
  LoadScene([](Scene&) {}, "Next");  // unloading reaches the hidden parent's child
  EXPECT_EQ(g_log, (std::vector<std::string>{"woke.OnDestroy"}));
}

TEST_F(ObjectModel, TransformHierarchyAndWorldPose) {
  LoadScene([](Scene&) {});
  auto* parent = GameObject::Create("Parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetRotation(Quat::Euler(0, 90, 0));
  parent->GetTransform().SetLocalScale({2, 2, 2});
  auto* child = GameObject::Create("Child", &parent->GetTransform());
  child->GetTransform().SetLocalPosition({0, 0, 1});
  Vec3 p = child->GetTransform().Position();
  // The parent's scale makes the local (0, 0, 1) into (0, 0, 2), its yaw of 90 degrees turns that
  // to (2, 0, 0), and its position adds 10, giving x = 12.
  EXPECT_NEAR(p.x, 12, 1e-4f);
  EXPECT_NEAR(p.z, 0, 1e-4f);
  EXPECT_NEAR(child->GetTransform().Forward().x, 1, 1e-4f);

  // Re-parenting keeps the world pose; children are found by index and by path.
  auto* other = GameObject::Create("Other");
  // The new parent sits elsewhere in the tree with a different pose, so the child's local values
  // have to be recomputed for its world position and scale to stay at 12 and 2.
  child->GetTransform().SetParent(&other->GetTransform());
  EXPECT_NEAR(child->GetTransform().Position().x, 12, 1e-4f);
  EXPECT_NEAR(child->GetTransform().LossyScale().x, 2, 1e-4f);
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
  EXPECT_EQ(other->GetTransform().GetChild(0), &child->GetTransform());
  // An index past the last child yields null instead of failing.
  EXPECT_EQ(other->GetTransform().GetChild(1), nullptr);
  GameObject::Create("Leaf", &child->GetTransform());
  EXPECT_NE(other->GetTransform().Find("Child/Leaf"), nullptr);
  EXPECT_EQ(other->GetTransform().Find("Child/Nope"), nullptr);
}

TEST_F(ObjectModel, PlacingThroughSharedParentFramesMatchesPlacingEachAlone) {
  LoadScene([](Scene&) {});
  // Two copies of root > mid > {a > c, b}; one is placed object by object, the other in one pass that
  // shares the parents' frames. Placing mid between its children must not leave b a stale frame.
  struct Copy {
    Transform *mid, *a, *b, *c;
  };
  auto build = [](const char* name) {
    auto* root = GameObject::Create(name);
    root->GetTransform().SetPosition({3, -1, 2});
    root->GetTransform().SetRotation(Quat::Euler(10, 40, -20));
    root->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto* mid = GameObject::Create("Mid", &root->GetTransform());
    mid->GetTransform().SetLocalPosition({0.5f, 2, 0});
    mid->GetTransform().SetLocalRotation(Quat::Euler(0, 0, 35));
    auto* a = GameObject::Create("A", &mid->GetTransform());
    auto* b = GameObject::Create("B", &mid->GetTransform());
    auto* c = GameObject::Create("C", &a->GetTransform());
    return Copy{&mid->GetTransform(), &a->GetTransform(), &b->GetTransform(), &c->GetTransform()};
  };
  const Copy alone = build("Alone"), shared = build("Shared");
  // Bit for bit: Quat's own == allows for rounding.
  auto same = [](Quat x, Quat y) { return x.x == y.x && x.y == y.y && x.z == y.z && x.w == y.w; };
  const struct {
    Vec3 p;
    Quat q;
  } poses[] = {{{1, 2, 3}, Quat::Euler(5, 10, 15)},
               {{-4, 7, 1}, Quat::Euler(80, -30, 0)},
               {{2, 0, -6}, Quat::Euler(0, 170, 45)},
               {{0.3f, 9, 4}, Quat::Euler(-60, 20, 90)}};
  const Copy order[] = {alone, shared};
  ParentFrames frames;
  for (int copy = 0; copy < 2; ++copy) {
    // The order is deliberate: a reads mid's frame, then mid itself moves, then b needs mid's new
    // frame. c goes last, under a parent that was both placed directly and carried along by mid.
    Transform* const pass[] = {order[copy].a, order[copy].mid, order[copy].b, order[copy].c};
    for (int i = 0; i < 4; ++i) {
      Transform& t = *pass[i];
      const Transform::Placement placed =
          copy == 0 ? t.Place(poses[i].p, poses[i].q) : t.PlaceIn(frames.Of(t), poses[i].p, poses[i].q);
      // Each move is reported before the next frame is asked for. Without this, b could be placed
      // using the frame that mid had when a was placed.
      if (copy == 1) frames.Placed(t);
      EXPECT_EQ(placed.position, t.Position());
      EXPECT_TRUE(same(placed.rotation, t.Rotation()));
    }
  }
  // The copies are compared with each other, not with poses, because a was placed before mid moved
  // and so no longer stands at its requested pose.
  const std::pair<Transform*, Transform*> pairs[] = {
      {alone.mid, shared.mid}, {alone.a, shared.a}, {alone.b, shared.b}, {alone.c, shared.c}};
  // A fresh cache for reading back. Nothing moves while it is in use, so it needs no Placed calls.
  ParentFrames reading;
  for (const auto& [one, other] : pairs) {
    EXPECT_EQ(one->LocalPosition(), other->LocalPosition());
    EXPECT_TRUE(same(one->LocalRotation(), other->LocalRotation()));
    const Transform::Placement world = other->WorldIn(reading.Of(*other));
    EXPECT_EQ(world.position, one->Position());
    EXPECT_TRUE(same(world.rotation, one->Rotation()));
  }
  // b was placed after mid and nothing above it moved later, so it still has the x of poses[2],
  // which is 2. This guards against both copies being wrong in the same way.
  EXPECT_NEAR(shared.b->Position().x, 2, 1e-4f);
}

TEST_F(ObjectModel, ChildOfFollowsIndicesAndYieldsNullForAnythingMissing) {
  LoadScene([](Scene&) {});
  auto* root = GameObject::Create("Root");
  auto* first = GameObject::Create("First", &root->GetTransform());
  auto* second = GameObject::Create("Second", &root->GetTransform());
  auto* leaf = GameObject::Create("Leaf", &second->GetTransform());
  EXPECT_EQ(ChildOf(root, 0), first);
  EXPECT_EQ(ChildOf(ChildOf(root, 1), 0), leaf);
  // Each missing step hands null on, so a path through a missing child ends in null without a crash.
  EXPECT_EQ(ChildOf(root, 2), nullptr);
  EXPECT_EQ(ChildOf(root, -1), nullptr);
  EXPECT_EQ(ChildOf(ChildOf(root, 0), 0), nullptr);
  // Child 5 does not exist, so the innermost call gives null and the two outer calls pass it on.
  EXPECT_EQ(ChildOf(ChildOf(ChildOf(root, 5), 0), 0), nullptr);
  EXPECT_EQ(ChildOf(nullptr, 0), nullptr);
}

TEST_F(ObjectModel, FindSeesOnlyActiveObjects) {
  LoadScene([](Scene&) {
    GameObject::Create("Hidden")->SetActive(false);
    GameObject::Create("Shown")->SetTag("Enemy");
  });
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  // Stops the test here if the active object cannot be found.
  ASSERT_NE(GameObject::Find("Shown"), nullptr);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
}

// The form that fills a caller's buffer finds the same objects, in creation order, and drops what the
// buffer held before.
TEST_F(ObjectModel, FindingByTagIntoABufferReplacesItsContents) {
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  LoadScene([&](Scene&) {
    first = GameObject::Create("First");
    first->SetTag("Enemy");
    GameObject::Create("Other")->SetTag("Player");
    GameObject::Create("Gone")->SetTag("Enemy");
    second = GameObject::Create("Second");
    second->SetTag("Enemy");
  });
  // Hidden only after the load, because Find does not return inactive objects and has to find it
  // once. From then on it carries the tag but must be left out of the results.
  GameObject::Find("Gone")->SetActive(false);
  // The buffer starts with an object of another tag. If the search appended instead of replacing,
  // the result would have three entries.
  std::vector<GameObject*> found = {GameObject::Find("Other")};
  GameObject::FindGameObjectsWithTag("Enemy", found);
  EXPECT_EQ(found, (std::vector<GameObject*>{first, second}));
  EXPECT_EQ(found, GameObject::FindGameObjectsWithTag("Enemy"));
}

TEST_F(ObjectModel, TemplatesAreCopiedByTheirBuilder) {
  LoadScene([](Scene&) {});
  // The prefab holds the function that builds the object, not an object. Each Instantiate runs it
  // again, so every copy gets its own Shine child.
  Prefab coin = [] {
    auto* root = GameObject::Create("Coin");
    GameObject::Create("Shine", &root->GetTransform());
    root->AddComponent<Recorder>("coin");
    return root;
  };
  auto* holder = GameObject::Create("Holder");
  GameObject* a = Instantiate(coin, &holder->GetTransform());
  GameObject* b = Instantiate(coin);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetTransform().Parent(), &holder->GetTransform());
  EXPECT_EQ(b->GetTransform().ChildCount(), 1);
  // Two wakes for two copies: making the prefab itself built nothing, or a third pair would be
  // logged.
  EXPECT_EQ(g_log, (std::vector<std::string>{"coin.Awake", "coin.OnEnable", "coin.Awake", "coin.OnEnable"}));
}

TEST_F(ObjectModel, QuitReachesActiveComponentsOnce) {
  LoadScene([](Scene&) {
    GameObject::Create("A")->AddComponent<Recorder>("a");
    GameObject::Create("B")->SetActive(false);
  });
  g_log.clear();
  engine.Quit();
  // The second call must not send the callback again.
  engine.Quit();
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Quit"}));
}

// A copy of a surviving object that a later scene builds destroys itself at creation: neither it, nor the
// other components of its object, nor its children may start, run frames or routines, or get callbacks.
TEST_F(ObjectModel, AnObjectDestroyedAtCreationNeverStartsOrRuns) {
  struct SelfDestroyer : Recorder {
    SelfDestroyer() : Recorder("copy") {}
    void Awake() override {
      // Logs the call before the object is marked for destruction. The routine started afterwards
      // must add no entry, even though Awake is still running when it is requested.
      Recorder::Awake();
      engine::Destroy(&GetGameObject());
      StartRoutine(Tick());
    }
    Routine Tick() {
      for (;;) {
        co_await NextFrame();
        g_log.push_back("copy.Routine");
      }
    }
  };
  Handle<GameObject> copy;
  LoadScene([&](Scene&) {
    GameObject* o = GameObject::Create("Copy");
    o->AddComponent<SelfDestroyer>()->logFrames = true;
    o->AddComponent<Recorder>("sibling")->logFrames = true;
    GameObject::Create("Child", &o->GetTransform())->AddComponent<Recorder>("child")->logFrames = true;
    copy = o;
  });
  // Quit comes while the object is marked but not yet removed, so the missing Quit entries show
  // that marked objects are passed over.
  engine.Quit();
  Frames(2);
  EXPECT_FALSE(copy);
  // Awake still reaches the sibling and the child, but OnEnable does not follow. Destruction runs
  // backwards: the child first, then the components in reverse order of adding.
  EXPECT_EQ(g_log, (std::vector<std::string>{"copy.Awake", "sibling.Awake", "child.Awake", "child.OnDestroy",
                                             "sibling.OnDestroy", "copy.OnDestroy"}));
}

// Destroyed in the middle of a frame, an object takes no part in the rest of it.
TEST_F(ObjectModel, AnObjectDestroyedDuringTheFrameSitsOutTheRestOfIt) {
  struct Killer : Component {
    Handle<GameObject> victim;
    // The handle is to the parent of the recording component, so the effect has to spread down to
    // a child.
    void Update() override { engine::Destroy(victim.Get()); }
  };
  struct Ticker : Recorder {
    Ticker() : Recorder("victim") {}
    void Start() override {
      Recorder::Start();
      StartRoutine(Tick());
    }
    Routine Tick() {
      for (;;) {
        co_await NextFrame();
        g_log.push_back("victim.Routine");
      }
    }
  };
  Ticker* victim = nullptr;
  Killer* killer = nullptr;
  LoadScene([&](Scene&) {
    killer = GameObject::Create("Killer")->AddComponent<Killer>();
    GameObject* target = GameObject::Create("Target");
    victim = GameObject::Create("Child", &target->GetTransform())->AddComponent<Ticker>();
    killer->victim = target;
  });
  // Keeps the killer idle while the victim starts and its routine gets going; otherwise the victim
  // would die before it had any frame work to lose.
  killer->SetEnabled(false);
  Frames(2, 0.001);
  victim->logFrames = true;
  g_log.clear();
  killer->SetEnabled(true);
  Frames(1, 0.001);
  // The killer was created first, so its Update comes ahead of the victim's. Update, LateUpdate
  // and the waiting routine must then all be skipped in this same frame.
  EXPECT_EQ(g_log, (std::vector<std::string>{"victim.OnDisable", "victim.OnDestroy"}));
}

namespace {

// A module that makes further modules in a frame pass, as a service made on first use does.
class Spawner : public EngineModule {
 public:
  // spawns is how many modules to add at the next EndFrame. The added ones get 0, so the chain
  // stops after one generation.
  explicit Spawner(int spawns) : spawns_(spawns) {}
  void BeginFrame() override { g_log.push_back("Begin"); }
  void EndFrame() override {
    g_log.push_back("End");
    // spawns_ is read again after every AddModule, so a module has to keep its address when the
    // engine's list grows.
    for (; spawns_ > 0; --spawns_) Engine::Current().AddModule<Spawner>(0);
  }

 private:
  int spawns_;
};

}  // namespace

TEST_F(ObjectModel, AModuleAddedDuringAFrameJoinsTheRunningPass) {
  // Enough additions that the module list has to grow, and move, while it is walked.
  engine.AddModule<Spawner>(8);
  Frames(1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "End"), 9) << "each new module ran its EndFrame";
  g_log.clear();
  Frames(1);
  // One original plus eight additions makes nine, and in a full frame each of them gets one
  // BeginFrame.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Begin"), 9);
}
