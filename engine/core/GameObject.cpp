/*
 * Creates scene objects, links them to parents, searches the loaded scenes and turns changes of
 * active flag or parent into engine lifecycle calls. A scene owns its objects through objects_,
 * while roots_ and the transforms' child lists are plain pointers that have to be kept in step
 * with it. SetActive and OnParentChanged compare the active state of the whole parent chain before
 * and after a change, and call Activate or Deactivate when it flips.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Objects alive with their destruction queued: almost every frame there are none, and then no object
// needs to walk its parents to know that none of them is going.
std::atomic<int> queuedObjects{0};
}  // namespace

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() {
  // Components go in reverse order of adding: later ones (joints, renderers) may lean on earlier ones.
  while (!components_.empty()) components_.pop_back();
  transform_.DetachFromParent();
  // Children are not owned here, so they may outlive this object; clearing their pointer keeps a
  // later walk up the parents from reading freed memory.
  for (Transform* child : transform_.children_) child->parent_ = nullptr;
  // Matches the increment in MarkDestroyQueued; without it the counter would stay above zero and
  // the shortcut in DestroyQueuedInHierarchy would stop working.
  if (destroyQueued_) queuedObjects.fetch_sub(1, std::memory_order_relaxed);
}

void GameObject::MarkDestroyQueued() {
  // A second call must not count again, because the destructor subtracts just one.
  if (destroyQueued_) return;
  destroyQueued_ = true;
  queuedObjects.fetch_add(1, std::memory_order_relaxed);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine& engine = Engine::Current();
  // A child follows its parent's scene, even when the engine's target scene is another one.
  Scene& scene = parent ? parent->GetGameObject().GetScene() : engine.TargetScene();
  std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene));
  GameObject* raw = object.get();
  scene.objects_.push_back(std::move(object));
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
  } else {
    scene.roots_.push_back(raw);
  }
  return raw;
}

namespace {
template <class Pred>
void ForEachLoadedObject(Pred pred) {
  Engine& engine = Engine::Current();
  // A false result from the active scene ends the search, so a match there wins over one in the
  // persistent scene.
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    if (!scene->ForEachObject(pred)) return;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  ForEachLoadedObject([&](GameObject* o) {
    // The cheap comparisons come first, and the walk up the parents runs just for objects that
    // pass them.
    if (o->name_ == name && !o->destroyQueued_ && o->ActiveInHierarchy()) found = o;
    return found == nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ForEachLoadedObject([&](GameObject* o) {
    if (o->tag_ == tag && !o->destroyQueued_ && o->ActiveInHierarchy()) found = o;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(tag, out);
  return out;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  out.clear();
  ForEachLoadedObject([&](GameObject* o) {
    if (o->tag_ == tag && !o->destroyQueued_ && o->ActiveInHierarchy()) out.push_back(o);
    return true;
  });
}

bool GameObject::DestroyQueuedInHierarchy() const {
  if (queuedObjects.load(std::memory_order_relaxed) == 0) return false;
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (t->GetGameObject().destroyQueued_) return true;
  return false;
}

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (!t->GetGameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = ActiveInHierarchy();
  activeSelf_ = active;
  // Example: switching on a child under an inactive parent gives was = false and now = false, so
  // no lifecycle call is made.
  bool now = ActiveInHierarchy();
  Engine& engine = Engine::Current();
  if (!was && now)
    engine.Activate(*this);
  else if (was && !now)
    engine.Deactivate(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  // typeid on the dereferenced pointer yields the derived class. Owner, kind and list entry are
  // all in place before Register, so code run from there can already find the component with
  // GetComponent.
  raw->kind_ = ComponentKind::Of(typeid(*raw));
  components_.push_back(std::move(c));
  Engine::Current().Register(raw);
}

// The caller measures wasActive before the move, since the old parent chain can no longer be
// walked here.
void GameObject::OnParentChanged(bool wasActive) {
  Scene& scene = *scene_;
  auto& roots = scene.roots_;
  auto inRoots = std::find(roots.begin(), roots.end(), this);
  Transform* parent = transform_.Parent();
  // Moving from one parent to another touches neither branch; an object that becomes a root goes
  // to the end of the list.
  if (parent && inRoots != roots.end()) roots.erase(inRoots);
  if (!parent && inRoots == roots.end()) roots.push_back(this);

  Engine& engine = Engine::Current();
  // The old scene's root list is settled above, before the object changes scene. Losing its parent
  // leaves an object in its current scene.
  if (parent && &parent->GetGameObject().GetScene() != scene_)
    engine.MoveToScene(*this, parent->GetGameObject().GetScene());

  bool now = ActiveInHierarchy();
  if (!wasActive && now)
    engine.Activate(*this);
  else if (wasActive && !now)
    engine.Deactivate(*this);
}

int GameObject::RootIndex() const {
  auto& roots = scene_->roots_;
  // An object that is not a root gets the size of the list, not -1: with three roots the result is
  // 3.
  return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

GameObject* ChildOf(const GameObject* parent, int index) {
  Transform* child = parent ? parent->GetTransform().GetChild(index) : nullptr;
  return child ? &child->GetGameObject() : nullptr;
}

}  // namespace engine
