#pragma once

#include "engine/core/Component.h"

namespace game {

// Pops an emote over an enemy's head: a copy from one of the emote pools.
class EmoteController : public engine::Component {
 public:
  static constexpr float kHeight = 1.5f;

  // Nothing shows when the pool has no free copy.
  void DoEmote(int id);
};

}  // namespace game
