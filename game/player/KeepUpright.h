#pragma once

#include "engine/core/Component.h"

namespace game {

// Keeps its object level under a parent that also pitches and rolls: only the parent's heading turns it.
// The player pitches to look at its target; the body that enemies bump into must stay standing.
class KeepUpright : public engine::Component {
 public:
  void LateUpdate() override;
};

}  // namespace game
