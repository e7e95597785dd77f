#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

class LockedRope;

// Inactive copies of the binding templates, made when the level starts, so that a hit or a tie-up binds
// an enemy without building objects in play. A binding comes back when its part goes or its enemy is
// removed; LockedRope sets it up afresh when it is taken again. Templates are addressed by kind, the
// index the level gives them.
class BindingPool : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  static BindingPool* instance;

  // One entry per kind: its template and how many copies the level starts with.
  std::vector<engine::Prefab> templates;
  std::vector<int> amount;

  void Awake() override;
  void Start() override { Fill(); }

  // Makes each kind's copies, inactive, under this object.
  void Fill();
  // A free copy of `kind` (inactive, under this object), or null when none is left or `kind` is unknown.
  engine::GameObject* Take(int kind);
  // Deactivates `binding`, a copy of `kind` (0 or more), and keeps it here for the next Take.
  void Return(engine::GameObject& binding, int kind);
  // Returns every binding held under `holder` (an enemy about to be removed).
  void ReturnAllUnder(engine::GameObject& holder);
  size_t FreeCount(int kind) const;

 private:
  std::vector<std::vector<ObjectRef>> free_;
  std::vector<LockedRope*> found_;  // ReturnAllUnder's scratch list, sized when filled
};

}  // namespace game
