/*
 * Runs the life of scenes, objects and components, and orders the work of a frame. New components
 * pass through Register, which wakes them at once or, inside a BuildScope, leaves them for
 * EndBuild; RefreshEnabled then queues their Start for FlushStarts. Destroy and LoadScene only
 * record requests, which RunFrame carries out after the updates. Callbacks can change the lists
 * being walked, so the loops go by index, entries are nulled before removal, and handles tell
 * whether an object survived a callback.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/tween/TweenManager.h"

namespace engine {

namespace {

constexpr Log kLog("Engine");

Engine* g_current = nullptr;

// Nulls matches instead of removing them, so that a loop going by index neither skips nor repeats
// an entry. Readers must test for null.
template <class T>
void EraseValue(std::vector<T*>& v, const T* value) {
  for (auto& p : v)
    if (p == value) p = nullptr;
}
}  // namespace

// Remembers the engine that was current, so that one made while another exists can hand back to it
// on destruction.
Engine::Engine() : previous_(g_current) {
  g_current = this;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  active_ = std::make_unique<Scene>("", -1);
  target_ = active_.get();
  // Room for what a busy frame queues, so that play grows none of these lists.
  pendingStart_.reserve(kReservedQueue);
  startBatch_.reserve(kReservedQueue);
  cascade_.reserve(kReservedQueue);
  delayedDestroys_.reserve(kReservedQueue);
  destroyQueue_.reserve(kReservedQueue);
  componentDestroyQueue_.reserve(kReservedQueue);
  destroyingObjects_.reserve(kReservedQueue);
  destroyingComponents_.reserve(kReservedQueue);
}

Engine::~Engine() {
  // Tweens are process-wide; none may outlive the objects of this run.
  TweenManager::Instance().KillAll(false);
  // Scenes are unloaded while the modules exist and this engine is still current, since modules
  // are told of the unloading and OnDestroy callbacks may call Engine::Current().
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  modules_.clear();
  g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() {
  return g_current != nullptr;
}

// ---- Scenes ----

void Engine::SetBuildList(std::vector<SceneDefinition> scenes) {
  buildList_ = std::move(scenes);
}

// Gives the first match if names repeat, or -1.
int Engine::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Engine::LoadScene(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    kLog.Warning("scene \"%.*s\" is not in the build", static_cast<int>(name.size()), name.data());
    return false;
  }
  // Only noted here; ProcessSceneLoad acts on it late in the frame. A second request before then
  // replaces the first.
  pendingLoad_ = index;
  return true;
}

bool Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) {
    kLog.Warning("no scene at build index %d", buildIndex);
    return false;
  }
  pendingLoad_ = buildIndex;
  return true;
}

Scene& Engine::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuild())
    throw std::out_of_range("no scene at build index " + std::to_string(buildIndex));
  // Copied, so that a callback replacing the build list during the unload or build cannot
  // invalidate it.
  SceneDefinition def = buildList_[buildIndex];
  UnloadScene(*active_);
  active_ = std::make_unique<Scene>(def.name, buildIndex);
  target_ = active_.get();
  // Ends after the build function has returned, so components wake in a finished scene.
  BuildScope scope(*this);
  if (def.build) def.build(*active_);
  return *active_;
}

Scene& Engine::LoadSceneNow(const SceneDefinition& def) {
  UnloadScene(*active_);
  active_ = std::make_unique<Scene>(def.name, BuildIndexOf(def.name));
  target_ = active_.get();
  BuildScope scope(*this);
  if (def.build) def.build(*active_);
  return *active_;
}

void Engine::ProcessSceneLoad() {
  if (!pendingLoad_) return;
  int index = *pendingLoad_;
  // Cleared before loading, so that a request made by the new scene's callbacks survives for a
  // later call.
  pendingLoad_.reset();
  LoadSceneNow(index);
}

// Modules hear of it while the objects still exist. Each DestroyNow takes its object out of the
// roots, which is what ends the loop.
void Engine::UnloadScene(Scene& scene) {
  ForEachModule([&scene](EngineModule& m) { m.SceneUnloading(scene); });
  while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
  // Hooks run once the scene's objects are gone.
  for (auto& hook : scene.unloadHooks_) hook();
  scene.unloadHooks_.clear();
}

// Hands ownership of the object and everything below it to the other scene. The root lists are
// left to the caller.
void Engine::MoveToScene(GameObject& object, Scene& to) {
  Scene& from = *object.scene_;
  if (&from != &to) {
    auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                           [&](const auto& p) { return p.get() == &object; });
    to.objects_.push_back(std::move(*it));
    from.objects_.erase(it);
    object.scene_ = &to;
  }
  for (Transform* child : object.transform_.Children()) MoveToScene(child->GetGameObject(), to);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // A child cannot persist without its parents, so the whole hierarchy moves from its root.
  GameObject& root = object->transform_.Root().GetGameObject();
  Scene& from = *root.scene_;
  if (&from == persistent_.get()) return;
  from.roots_.erase(std::find(from.roots_.begin(), from.roots_.end(), &root));
  persistent_->roots_.push_back(&root);
  MoveToScene(root, *persistent_);
}

// ---- Lifecycle ----

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine) {
  ++engine_.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
  // Only the outermost scope wakes what was built; nested ones just lower the depth.
  if (--engine_.buildDepth_ == 0) engine_.EndBuild();
}

void Engine::Register(Component* c) {
  if (behaviours_.size() == behaviours_.capacity())
    // Doubled with room to spare, so that components added in play rarely find the list full.
    behaviours_.reserve(2 * behaviours_.size() + kReservedQueue);
  behaviours_.push_back(c);
  if (Building()) {
    pendingWake_.push_back(c);
  } else if (c->owner_->ActiveInHierarchy()) {
    Wake(*c);
    RefreshEnabled(*c);
  }
}

// Components on inactive objects are passed over here and wake when Activate reaches them.
void Engine::EndBuild() {
  // Everything made during the build wakes and enables in creation order, before any first frame.
  std::vector<Component*> woken;
  // Taken out first, because an Awake that instantiates something fills and drains the pending
  // list again.
  woken.swap(pendingWake_);
  for (Component* c : woken) {
    if (!c || !c->owner_->ActiveInHierarchy()) continue;
    Wake(*c);
    RefreshEnabled(*c);
  }
}

void Engine::Wake(Component& c) {
  if (c.awoken_) return;
  // Set before the call, so that activation from within Awake cannot run it twice.
  c.awoken_ = true;
  c.Awake();
}

// Compares what the component should be with the last hook it was given, and calls OnEnable or
// OnDisable only on a difference. Repeated calls are therefore harmless. The state is stored
// before the hook, so a nested call sees the new value.
void Engine::RefreshEnabled(Component& c) {
  bool want = c.enabled_ && c.awoken_ && !c.DestroyQueued() && c.owner_->ActiveInHierarchy();
  if (want && !c.enabledState_) {
    c.enabledState_ = true;
    c.OnEnable();
    // OnEnable may have disabled the component again, and a second enabling before the flush must
    // not queue it twice.
    if (c.enabledState_ && !c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.push_back(&c);
    }
  } else if (!want && c.enabledState_) {
    c.enabledState_ = false;
    c.OnDisable();
  }
}

// Wakes and enables the object's components, then goes down to its active children. During a build
// EndBuild does this work instead.
void Engine::Activate(GameObject& object) {
  if (Building()) return;
  Handle<GameObject> self(&object);
  for (size_t i = 0; i < object.components_.size(); ++i) {
    // The previous component's callbacks may have destroyed or deactivated the object.
    if (!self || !object.ActiveInHierarchy()) return;
    Component& c = *object.components_[i];
    Wake(c);
    RefreshEnabled(c);
  }
  // The cascade list serves as a stack shared by the recursion. With 2 entries present and 3
  // children, this call uses places 2 to 4, nested calls work from 5 up, and the resize returns it
  // to 2. Handles let a child destroyed meanwhile be skipped.
  const size_t first = PushChildren(object);
  for (size_t i = first; i < cascade_.size(); ++i)
    if (GameObject* child = cascade_[i].Get(); child && child->activeSelf_ && child->ActiveInHierarchy())
      Activate(*child);
  cascade_.resize(first);
}

// Expects the object to be inactive in the hierarchy already, since RefreshEnabled reads that to
// decide on OnDisable. Children switched off by themselves are skipped.
void Engine::Deactivate(GameObject& object) {
  if (Building()) return;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    RefreshEnabled(c);
    routines_.StopAllOf(c);
  }
  const size_t first = PushChildren(object);
  for (size_t i = first; i < cascade_.size(); ++i)
    if (GameObject* child = cascade_[i].Get(); child && child->activeSelf_) Deactivate(*child);
  cascade_.resize(first);
}

size_t Engine::PushChildren(GameObject& object) {
  const size_t first = cascade_.size();
  for (Transform* t : object.transform_.Children()) cascade_.emplace_back(&t->GetGameObject());
  return first;
}

void Engine::FlushStarts() {
  // A Start may queue others, so batches are taken until none remain.
  while (!pendingStart_.empty()) {
    // The batch's buffer is kept for the next flush; a flush inside a Start makes its own.
    std::vector<Component*> batch = std::move(startBatch_);
    batch.clear();
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      if (!c) continue;
      // Cleared even if Start is skipped below, so that enabling the component later can queue it
      // again.
      c->startQueued_ = false;
      if (c->enabledState_ && !c->started_ && !c->DestroyQueued()) {
        c->started_ = true;
        c->Start();
      }
    }
    batch.clear();
    // Keeps the larger buffer when a nested flush has left one of its own.
    if (batch.capacity() > startBatch_.capacity()) startBatch_ = std::move(batch);
  }
}

template <class Fn>
void Engine::ForEachBehaviour(Fn fn) {
  // The count is fixed at the outset, so components added during the pass wait for the next one.
  // The element is read anew each time because adding may reallocate the list.
  for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->started_ && c->enabledState_ && !c->DestroyQueued()) fn(*c);
  }
}

// ---- Destruction ----

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  GameObject* root;
  {
    // The parent is set inside the scope, so Awake already sees it. If an outer build is open,
    // waking waits for that one.
    BuildScope scope(*this);
    root = prefab();
    if (root && parent) root->transform_.SetParent(parent, false);
  }
  return root;
}

void Engine::Destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    // Holds a slot and generation instead of a pointer, so that a target destroyed earlier is
    // recognised. At game time 10 a delay of 2 falls due at 12.
    delayedDestroys_.push_back(
        {clock_.gameTime + static_cast<double>(delay), object->Slot(), object->Generation(), false});
    return;
  }
  // One entry per object, however often it is asked for.
  if (object->destroyQueued_) return;
  object->MarkDestroyQueued();
  destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component, float delay) {
  if (!component) return;
  if (delay > 0) {
    delayedDestroys_.push_back(
        {clock_.gameTime + static_cast<double>(delay), component->Slot(), component->Generation(), true});
    return;
  }
  if (component->destroyQueued_) return;
  component->destroyQueued_ = true;
  componentDestroyQueue_.push_back(component);
}

void Engine::ProcessDestroys() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    DelayedDestroy d = delayedDestroys_[i];
    // The small tolerance keeps rounding in the summed time from costing an extra frame.
    if (clock_.gameTime + 1e-6 < d.at) {
      ++i;
      continue;
    }
    // The index stays put, since the next entry moves into this place.
    delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
    Object* target = Object::Resolve(d.slot, d.generation);
    if (!target) continue;
    if (d.isComponent)
      Destroy(static_cast<Component*>(target));
    else
      Destroy(static_cast<GameObject*>(target));
  }
  // Callbacks may queue more destruction; keep going until nothing is left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Works on a copy, so that callbacks can add to the queue during the loop. Queued components
    // go before queued objects.
    destroyingComponents_.assign(componentDestroyQueue_.begin(), componentDestroyQueue_.end());
    componentDestroyQueue_.clear();
    for (auto& c : destroyingComponents_)
      if (c) DestroyComponentNow(*c);
    destroyingObjects_.assign(destroyQueue_.begin(), destroyQueue_.end());
    destroyQueue_.clear();
    for (auto& o : destroyingObjects_)
      if (o) DestroyNow(*o);
  }
  destroyingComponents_.clear();
  destroyingObjects_.clear();
}

// Calls OnDisable, stops the routines, then calls OnDestroy, which is left out if Awake never ran.
void Engine::DestroyComponentNow(Component& c) {
  c.destroyQueued_ = true;
  Handle<Component> alive(&c);
  RefreshEnabled(c);
  routines_.StopAllOf(c);
  if (alive && c.awoken_) c.OnDestroy();
  if (!alive) return;
  // No list may still point at the component when its memory goes.
  EraseValue(behaviours_, &c);
  EraseValue(pendingStart_, &c);
  EraseValue(pendingWake_, &c);
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  // Ownership is taken out first, so the destructor runs at the end of the function, with the
  // component list already in order.
  std::unique_ptr<Component> doomed = std::move(*it);
  list.erase(it);
}

void Engine::DestroyNow(GameObject& object) {
  Handle<GameObject> self(&object);
  // Marking first makes RefreshEnabled treat the components as no longer wanted, so OnDisable
  // runs.
  object.MarkDestroyQueued();
  // Children go first, so a parent is whole while its children's callbacks run.
  while (self && object.transform_.ChildCount() > 0) {
    Transform* last = object.transform_.GetChild(object.transform_.ChildCount() - 1);
    DestroyNow(last->GetGameObject());
  }
  if (!self) return;
  for (size_t i = object.components_.size(); i-- > 0;) {
    // A callback may have removed other components: if the list shrinks from 3 to 1 at index 2,
    // index 1 no longer exists.
    if (i >= object.components_.size()) continue;
    Component& c = *object.components_[i];
    c.destroyQueued_ = true;
    RefreshEnabled(c);
    routines_.StopAllOf(c);
    if (c.awoken_) c.OnDestroy();
    if (!self) return;
  }
  // Done after all the callbacks, since these could still have added components.
  for (auto& c : object.components_) {
    EraseValue(behaviours_, c.get());
    EraseValue(pendingStart_, c.get());
    EraseValue(pendingWake_, c.get());
  }
  Scene& scene = *object.scene_;
  // A child is listed by its parent and a root by its scene, so just one of them must let go.
  if (object.transform_.Parent())
    object.transform_.DetachFromParent();
  else
    scene.roots_.erase(std::find(scene.roots_.begin(), scene.roots_.end(), &object));
  auto it = std::find_if(scene.objects_.begin(), scene.objects_.end(),
                         [&](const auto& p) { return p.get() == &object; });
  std::unique_ptr<GameObject> doomed = std::move(*it);
  scene.objects_.erase(it);
}

// ---- Frame ----

void Engine::RunFrame(double realDeltaSeconds) {
  Clock& c = clock_;
  ++c.frameCount;
  c.unscaledDeltaTime = realDeltaSeconds;
  c.realTime += realDeltaSeconds;
  // Game time is capped and scaled, while real time above is neither. A time scale of 0 gives no
  // game time, yet Update still runs.
  c.deltaTime = std::min(realDeltaSeconds, Clock::kMaximumDeltaTime) * c.timeScale;
  c.gameTime += c.deltaTime;

  ForEachModule([](EngineModule& m) { m.BeginFrame(); });
  FlushStarts();

  c.fixedAccumulator += c.deltaTime;
  // Whole steps are taken and the rest carries over: with a step of 0.02, an accumulated 0.05 runs
  // two and leaves 0.01. The tolerance stops rounding from putting off a step that is due.
  while (c.fixedAccumulator >= Clock::kFixedDeltaTime - 1e-9) {
    c.fixedAccumulator -= Clock::kFixedDeltaTime;
    ++c.stepCount;
    c.inFixedStep = true;
    ForEachBehaviour([](Component& b) { b.FixedUpdate(); });
    ForEachModule([](EngineModule& m) { m.Simulate(static_cast<float>(Clock::kFixedDeltaTime)); });
    c.inFixedStep = false;
    routines_.ResumeStepWaits();
    // What a step created gets its Start before the next step or Update.
    FlushStarts();
  }

  ForEachBehaviour([](Component& b) { b.Update(); });
  routines_.ResumeFrameWaits();
  ForEachBehaviour([](Component& b) { b.LateUpdate(); });
  TweenManager::Instance().Update(static_cast<float>(c.deltaTime), static_cast<float>(realDeltaSeconds));
  // Destruction waits until here, so objects queued during the updates stay valid through them. A
  // scene loaded next has its first Starts at the following frame's flush.
  ProcessDestroys();
  ProcessSceneLoad();
  // Nulled entries are dropped once this frame's loops over the list are done.
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());

  ForEachModule([](EngineModule& m) { m.EndFrame(); });
}

void Engine::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
  for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Component* b = behaviours_[i];
    // Needs only Awake to have run, so components still waiting for Start are told too.
    if (b && b->awoken_ && b->owner_->ActiveInHierarchy() && !b->DestroyQueued()) b->OnApplicationQuit();
  }
}

// These free functions act on the current engine and throw std::logic_error if there is none.
GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return Engine::Current().Instantiate(prefab, parent);
}
void Destroy(GameObject* object, float delay) {
  Engine::Current().Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
  Engine::Current().Destroy(component, delay);
}
void DontDestroyOnLoad(GameObject* object) {
  Engine::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
