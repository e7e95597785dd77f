#pragma once

namespace game {

// The sound kinds of a character's sound set and the kinds of characters that carry one.
class SoundEffects {
 public:
  enum class SfxType { Jump = 0, Parkur = 1, Attack = 2, Boss = 3, Fall = 4, Oops = 5 };
  enum class Type { Character = 0, Enemy = 1 };
};

}  // namespace game
