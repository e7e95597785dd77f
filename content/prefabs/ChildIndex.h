#pragma once

#include "engine/core/GameObject.h"

namespace game {

// The game reads some children by index (UiPaths, StagePaths). A builder that places such a child checks
// it here, so that a reordered builder fails as it builds instead of handing the game the wrong object.
class ChildIndex {
 public:
  // Returns `child` when it is child `index` of its parent; otherwise throws std::logic_error naming the
  // child, its parent and both indices.
  static engine::GameObject& Expect(engine::GameObject& child, int index);
  static engine::GameObject* Expect(engine::GameObject* child, int index) { return &Expect(*child, index); }
  // The same for the object a component sits on; returns the component.
  template <class C>
  static C* Expect(C* component, int index) {
    Expect(component->GetGameObject(), index);
    return component;
  }
};

}  // namespace game
