#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace game {

// A fixture that ties a yellow rope to a given head 1.5 s after its first frame, to try bindings out in a
// scene of their own.
class TESTINIT : public engine::Component {
 public:
  static constexpr float kDelay = 1.5f;
  static constexpr float kSpread = 0.15f;

  engine::Prefab ropeTemplate;
  engine::Handle<engine::GameObject> headAPR;

  void Start() override { StartRoutine(Bind()); }

 private:
  engine::Routine Bind();
};

}  // namespace game
