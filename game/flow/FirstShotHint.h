#pragma once

#include "engine/core/Component.h"

namespace game {

// The in-play screen's "Tap an enemy to fire" on LEVEL 1, for a player new to the game: it shows from
// the start of play until the player's first shot, then hides for the rest of the level. On the other
// levels it never shows.
class FirstShotHint : public engine::Component {
 public:
  static constexpr int kLevel = 1;
  static constexpr const char* kText = "Tap an enemy to fire";

  void Start() override;
  void Update() override;

 private:
  bool Fired() const;
};

}  // namespace game
