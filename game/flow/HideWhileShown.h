#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

// A full-screen panel that shows the 3D stage through gaps in it hides the screens it covers while it is
// shown (they would draw over the stage), and gives back to each the state it had.
class HideWhileShown : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> covered;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::Handle<engine::GameObject>> hidden_;
};

}  // namespace game
