/*
 * Checks how the engine switches scenes: requested loads wait for the end of the frame, unknown
 * scenes are refused, and objects marked with DontDestroyOnLoad live on. The fixture registers two
 * small scenes; tests load the first at once, request another and run a frame to let the change
 * happen.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct Singleton : Component {
  static Singleton* instance;
  void Awake() override {
    instance = this;
    // The scene sets the pointer back to null when it unloads, so it does not dangle.
    GetGameObject().GetScene().ClearOnUnload(instance);
  }
};
Singleton* Singleton::instance = nullptr;

class SceneManager : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    // A scene's place in this list is its build index, starting at 0.
    engine.SetBuildList({
        {"LEVEL 1", [](Scene&) { GameObject::Create("One")->AddComponent<Singleton>(); }},
        {"LEVEL 2", [](Scene&) { GameObject::Create("Two"); }},
    });
  }
};

}  // namespace

TEST_F(SceneManager, LoadsTakeEffectAtTheEndOfTheFrame) {
  engine.LoadSceneNow(0);
  EXPECT_EQ(engine.ActiveScene().Name(), "LEVEL 1");
  EXPECT_EQ(engine.SceneCountInBuild(), 2);
  ASSERT_NE(Singleton::instance, nullptr);

  EXPECT_TRUE(engine.LoadScene("LEVEL 2"));
  EXPECT_NE(GameObject::Find("One"), nullptr);  // still this frame's scene
  Frames(1);
  EXPECT_EQ(engine.ActiveScene().Name(), "LEVEL 2");
  EXPECT_EQ(engine.ActiveScene().BuildIndex(), 1);
  EXPECT_EQ(GameObject::Find("One"), nullptr);
  EXPECT_NE(GameObject::Find("Two"), nullptr);
  EXPECT_EQ(Singleton::instance, nullptr);  // its scene unloaded
}

TEST_F(SceneManager, UnknownScenesAreRefused) {
  engine.LoadSceneNow(0);
  EXPECT_FALSE(engine.LoadScene("LEVEL 9"));
  EXPECT_FALSE(engine.LoadScene(5));
  EXPECT_FALSE(engine.SceneLoadPending());
  // LoadSceneNow throws where LoadScene returns false.
  EXPECT_THROW(engine.LoadSceneNow(7), std::out_of_range);
}

TEST_F(SceneManager, SurvivorsKeepTheirStateAcrossLoads) {
  engine.LoadSceneNow(0);
  GameObject* keeper = GameObject::Create("Keeper");
  // Only the parent is marked; the child must survive with it.
  GameObject::Create("KeeperChild", &keeper->GetTransform());
  DontDestroyOnLoad(keeper);
  Handle<GameObject> handle(keeper);
  engine.LoadScene(1);
  Frames(1);
  EXPECT_TRUE(handle);
  EXPECT_NE(GameObject::Find("KeeperChild"), nullptr);
  EXPECT_EQ(&handle->GetScene(), &engine.PersistentScene());
  engine.LoadScene(0);  // reloading by index works the same way
  Frames(1);
  EXPECT_TRUE(handle);
}
