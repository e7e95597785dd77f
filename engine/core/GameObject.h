#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// An object of a scene: name, tag, layer, active flag, transform and components.
class GameObject final : public Object {
 public:
  // Creates an object under `parent` (or as a root of the scene objects are being made in).
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // The first active object with this name in any loaded scene.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // The same into `out` (cleared first), which keeps its capacity from call to call.
  static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Attaches a component made ahead of time, as AddComponent does: what play adds then takes no memory.
  template <class T>
  T* AttachComponent(std::unique_ptr<T> made) {
    static_assert(std::is_base_of_v<Component, T>);
    T* raw = made.get();
    Attach(std::move(made));
    return raw;
  }
  // Room for `count` components, for an object that gets more in play.
  void ReserveComponents(size_t count) { components_.reserve(count); }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(*c); t && !c->destroyQueued_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  // The same into `out`, cleared first: a caller that asks every frame keeps one buffer and allocates
  // nothing once it has grown.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    AppendComponents(out);
  }
  // Depth-first, this object first; inactive objects only when asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
      if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    out.clear();
    CollectInChildren(out, includeInactive);
  }
  // This object first, then up the parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
      if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  bool DestroyQueued() const { return destroyQueued_; }
  // This object or one of its parents is queued for destruction: it goes at the end of the frame.
  bool DestroyQueuedInHierarchy() const;

 private:
  friend class Transform;
  friend class Engine;
  friend class Component;

  GameObject(std::string name, Scene& scene);
  void Attach(std::unique_ptr<Component> c);
  void MarkDestroyQueued();
  void OnParentChanged(bool wasActiveInHierarchy);
  int RootIndex() const;
  // dynamic_cast<T*>(&c), read from a table after the first time.
  template <class T>
  static T* As(Component& c) {
    return ComponentKind::Cast<T>(&c, c.kind_);
  }
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = As<T>(*c); t && !c->destroyQueued_) out.push_back(t);
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !ActiveInHierarchy()) return;
    AppendComponents(out);
    for (Transform* child : transform_.Children())
      child->GetGameObject().CollectInChildren(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyQueued_ = false;
  Scene* scene_;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

// Child `index` of `parent`, or null when `parent` is null or has no such child, so that a path of
// indices reads as one expression: ChildOf(ChildOf(panel, 1), 0).
GameObject* ChildOf(const GameObject* parent, int index);

}  // namespace engine
