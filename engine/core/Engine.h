#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;
class Component;
class Transform;

// A service plugged into the frame loop (input, physics, audio, rendering).
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // Start of the frame, before anything else: input sampling.
  virtual void BeginFrame() {}
  // One physics step of `dt` seconds, right after the per-step components; dispatches contacts.
  virtual void Simulate(float dt) { (void)dt; }
  // After the frame's logic, tweens and destruction: rendering.
  virtual void EndFrame() {}
  // A scene is about to lose all its objects.
  virtual void SceneUnloading(Scene& scene) { (void)scene; }
};

// A scene of the build list, made by a function that creates its objects.
struct SceneDefinition {
  std::string name;
  std::function<void(Scene&)> build;
};

// The function that assembles a template object's hierarchy and returns its root.
using Prefab = std::function<GameObject*()>;

// The running game: scenes, the object lifecycle, the clock, routines and the frame loop.
// One engine is current at a time; the static helpers (Time, GameObject::Find, ...) reach it.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  template <class T, class... Args>
  T& AddModule(Args&&... args) {
    auto m = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *m;
    modules_.push_back(std::move(m));
    return ref;
  }
  template <class T>
  T* GetModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

  // Scenes.
  void SetBuildList(std::vector<SceneDefinition> scenes);
  int SceneCountInBuild() const { return static_cast<int>(buildList_.size()); }
  int BuildIndexOf(std::string_view name) const;
  // Both loads take effect at the end of the frame; false (and nothing happens) for an unknown scene.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Replaces the active scene at once (start-up, tests). `build` may be empty for an empty scene.
  Scene& LoadSceneNow(int buildIndex);
  Scene& LoadSceneNow(const SceneDefinition& scene);
  Scene& ActiveScene() const { return *active_; }
  Scene& PersistentScene() const { return *persistent_; }
  bool SceneLoadPending() const { return pendingLoad_.has_value(); }

  // Object lifetime.
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  void DontDestroyOnLoad(GameObject* object);

  // Runs one whole frame of `realDeltaSeconds` of real time.
  void RunFrame(double realDeltaSeconds);
  // The quit step: every component's OnApplicationQuit, once.
  void Quit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  RoutineScheduler& Routines() { return routines_; }

  // Creation of many objects at once (scene loads, template copies): lifecycle calls wait for the end.
  class BuildScope {
   public:
    explicit BuildScope(Engine& engine);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };
  bool Building() const { return buildDepth_ > 0; }
  // The scene new objects go into.
  Scene& TargetScene() const { return *target_; }

 private:
  friend class GameObject;
  friend class Component;

  struct DelayedDestroy {
    double at;
    uint32_t slot, generation;
    bool isComponent;
  };

  // Lifecycle.
  void Register(Component* c);
  void Created(GameObject* object);
  void Activate(GameObject& object);    // the object became active in the hierarchy
  void Deactivate(GameObject& object);  // the object is no longer active in the hierarchy
  void Wake(Component& c);
  void RefreshEnabled(Component& c);
  void EndBuild();
  void FlushStarts();
  // Appends the object's children to cascade_; returns where they start.
  size_t PushChildren(GameObject& object);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void ProcessDestroys();
  void ProcessSceneLoad();
  void UnloadScene(Scene& scene);
  void MoveToScene(GameObject& root, Scene& scene);
  template <class Fn>
  void ForEachBehaviour(Fn fn);
  // By index: a module may add another while they run (a service made on first use, such as the
  // haptics a button press reaches), which may move the vector. The new one joins the running pass.
  template <class Fn>
  void ForEachModule(Fn fn) {
    for (size_t i = 0; i < modules_.size(); ++i) fn(*modules_[i]);
  }

  static constexpr size_t kReservedQueue = 256;

  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::vector<SceneDefinition> buildList_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  Scene* target_ = nullptr;
  std::optional<int> pendingLoad_;
  Clock clock_;
  RoutineScheduler routines_{clock_};
  std::vector<Component*> behaviours_;  // every live component in creation order; null once gone
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;  // the buffer FlushStarts swaps in, kept between frames
  // The children of the objects an activation or deactivation is cascading through, innermost last.
  std::vector<Handle<GameObject>> cascade_;
  std::vector<Component*> pendingWake_;  // made during a build, not yet woken
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  // ProcessDestroys' working copies of the two queues (which callbacks may add to meanwhile).
  std::vector<Handle<GameObject>> destroyingObjects_;
  std::vector<Handle<Component>> destroyingComponents_;
  int buildDepth_ = 0;
  bool quitRequested_ = false;
  bool quitDone_ = false;
  Engine* previous_ = nullptr;
};

// Shorthands in the words game code uses.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
