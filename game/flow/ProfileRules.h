#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/save/SaveCodec.h"

namespace game {

// The one rule for every stored profile value: a value the game cannot use is not used. That is a value
// of another type than its property's (coins of 777 stored as a float), a number that is not finite, or
// one outside what the game itself ever stores:
//   Coins 0 to kMaxCoins; Level 1 to the number of levels in the build; PowerLeft 0 to
//   GameManager::kPowerMax; PlayerID a gun id and PlayerProjectileID a rope id (PlayerManager); the gun's
//   level, power and fire delay within what the upgrades reach from the defaults; PlayerGuns and
//   PlayerProjectile keyed by gun and rope ids.
// A dictionary keeps its good entries; anything else reads as never stored, so the caller's default
// applies (SaveOrLoadManager says so and keeps the profile aside first).
class ProfileRules {
 public:
  // Far below the 32-bit limit, so that adding a reward can never overflow.
  static constexpr int32_t kMaxCoins = 1'000'000'000;

  struct Verdict {
    // Empty when the value is usable as stored; otherwise what is wrong ("PlayerID is 20, not a gun id
    // from 0 to 13").
    std::string problem;
    // What is left to use: the value itself, the dictionary without its bad entries, or nothing.
    std::optional<engine::SaveValue> usable;
  };

  // The verdict on a value stored under a property's tag; a tag of no property has no rule.
  static Verdict Check(const std::string& tag, const engine::SaveValue& value);
};

}  // namespace game
