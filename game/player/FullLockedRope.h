#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// A rope that binds a whole enemy: its first four particle attachments hold on to the target and the
// rope moves with it.
class FullLockedRope : public engine::Component {
 public:
  static constexpr int kHeldAttachments = 4;

  void Attach(engine::GameObject* target);
};

}  // namespace game
