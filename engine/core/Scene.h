#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// One loaded scene: its objects and the singleton slots to clear when it unloads.
class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  // Index in the build list, -1 for scenes outside it (the persistent scene, test scenes).
  int BuildIndex() const { return buildIndex_; }
  const std::vector<GameObject*>& RootObjects() const { return roots_; }
  // Every object of the scene in creation order.
  std::vector<GameObject*> AllObjects() const;
  // Calls `visit` on every object in creation order, without copying the list, until it returns false
  // (then returns false). `visit` must not create objects.
  template <class Visit>
  bool ForEachObject(Visit&& visit) const {
    for (const auto& object : objects_)
      if (!visit(object.get())) return false;
    return true;
  }

  // Registers a scene-singleton slot: it is set to null when this scene unloads.
  template <class T>
  void ClearOnUnload(T*& slot) {
    unloadHooks_.push_back([&slot] { slot = nullptr; });
  }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<std::function<void()>> unloadHooks_;
};

}  // namespace engine
