/*
 * Holds a saved value to a table of rules found by its tag. Check compares the stored type first
 * and the range second, and returns a message, empty when nothing is wrong, with the value to keep
 * or none. A number is kept or refused whole, while a dictionary loses only the entries whose keys
 * are out of range. A tag without a rule passes unchanged.
 */
#include "game/flow/ProfileRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/progression/PlayerManager.h"

namespace game {

namespace {

using engine::IntBoolMap;
using engine::SaveValue;
using Tags = SaveOrLoadManager;
using Player = PlayerManager;

// Float steps of the upgrades add up with rounding errors.
constexpr double kUpgradeTolerance = 1e-3;

struct Range {
  double min, max;
  const char* what;  // "a gun id"
  double slack = 0;  // allowed beyond either end, unsaid in messages
};

// The range is a function because the table is built once, while the level count is read from the
// current engine at each check. An empty result means that only the type is checked, as for the
// sound and vibration switches.
struct Rule {
  const char* tag;
  const char* property;
  SaveValue type;  // any value of the property's type
  // The range of the value (of a dictionary's keys); the level's depends on the build.
  std::function<std::optional<Range>()> range;
};

// Only the alternative each one holds matters, as Check compares variant indexes; the values
// themselves are not used.
const SaveValue kInt = int32_t{0}, kFloat = 0.0f, kBool = false, kMap = IntBoolMap{};

// The text is kept as a pointer, so `what` must outlive the table, as a string literal does.
std::function<std::optional<Range>()> Fixed(double min, double max, const char* what, double slack = 0) {
  return [=] { return Range{min, max, what, slack}; };
}

std::optional<Range> LevelRange() {
  const int levels = engine::Engine::Current().SceneCountInBuild();
  // A bare scene with no build list (a test's) has no level count to hold the value to.
  if (levels == 0)
    return Range{1, static_cast<double>(std::numeric_limits<int32_t>::max()), "a level number"};
  return Range{1, static_cast<double>(levels), "a level of this build"};
}

const std::vector<Rule>& Rules() {
  // One static table, so that the separate Rules() calls in Check give iterators into the same
  // vector.
  static const std::vector<Rule> rules = {
      {Tags::CoinsTag, "Coins", kInt, Fixed(0, ProfileRules::kMaxCoins, "a coin balance")},
      {Tags::LevelTag, "Level", kInt, LevelRange},
      {Tags::PowerLeftTag, "PowerLeft", kInt, Fixed(0, GameManager::kPowerMax, "a power meter filling")},
      {Tags::PlayerIDTag, "PlayerID", kInt, Fixed(0, Player::kGunCount - 1, "a gun id")},
      {Tags::PlayerGunLevelTag, "PlayerGunLevel", kInt,
       Fixed(Player::kDefaultGunLevel, Player::kMaxGunLevel, "a gun level")},
      {Tags::PlayerProjectileIDTag, "PlayerProjectileID", kInt,
       Fixed(0, Player::kRopeCount - 1, "a rope id")},
      {Tags::PlayerGunFireDelayTag, "PlayerGunFireDelay", kFloat,
       Fixed(Player::kMinFireDelay, Player::kDefaultFireDelay, "a fire delay the upgrades reach",
             kUpgradeTolerance)},
      {Tags::PlayerGunPowerTag, "PlayerGunPower", kFloat,
       Fixed(Player::kDefaultGunPower, Player::kMaxGunPower, "a gun power the upgrades reach",
             kUpgradeTolerance)},
      {Tags::PlayerGunsTag, "PlayerGuns", kMap, Fixed(0, Player::kGunCount - 1, "gun ids")},
      {Tags::PlayerProjectileTag, "PlayerProjectile", kMap, Fixed(0, Player::kRopeCount - 1, "rope ids")},
      {Tags::SoundTag, "SoundEnable", kBool, [] { return std::nullopt; }},
      {Tags::VibrateTag, "VibrateEnable", kBool, [] { return std::nullopt; }},
  };
  return rules;
}

std::string Show(double value) {
  char text[32];
  // Whole numbers print without decimals, 20 as "20", and others with up to nine significant
  // digits, 0.25 as "0.25". The size limit keeps the text within the buffer and sends infinity to
  // the second format.
  const bool whole = std::floor(value) == value && std::abs(value) < 1e15;
  std::snprintf(text, sizeof text, whole ? "%.0f" : "%.9g", value);
  return text;
}

bool Within(double value, const Range& range) {
  // With a slack of 0.001, a maximum of 3 accepts 3.0005 and refuses 3.002.
  return value >= range.min - range.slack && value <= range.max + range.slack;  // false for NaN
}

std::string RangeText(const Range& range) {
  return std::string(range.what) + " from " + Show(range.min) + " to " + Show(range.max);
}

}  // namespace

ProfileRules::Verdict ProfileRules::Check(const std::string& tag, const SaveValue& value) {
  const auto rule = std::find_if(Rules().begin(), Rules().end(), [&](const Rule& r) { return tag == r.tag; });
  if (rule == Rules().end()) return {"", value};
  const std::string name = rule->property;
  // Nothing is converted: a whole number stored as an int is refused where the rule expects a
  // float.
  if (value.index() != rule->type.index())
    return {name + " is stored as " + engine::SaveTypeName(value) + ", not as " +
                engine::SaveTypeName(rule->type),
            std::nullopt};
  const std::optional<Range> range = rule->range();
  // Bools leave here, which has to come before the number is read below: std::get<float> would
  // throw for them.
  if (!range) return {"", value};
  if (const auto* map = std::get_if<IntBoolMap>(&value)) {
    // Only keys are tested, and the owned flags are copied as they are. For ids 0 to 4, the keys
    // 1, 7 and 9 keep 1 and report "7, 9"; if no key fits, the result is an empty dictionary, not
    // a missing value.
    IntBoolMap kept;
    std::string dropped;
    for (const auto& [key, owned] : *map) {
      if (Within(key, *range)) {
        kept.emplace(key, owned);
      } else {
        dropped += (dropped.empty() ? "" : ", ") + std::to_string(key);
      }
    }
    if (dropped.empty()) return {"", value};
    return {name + " has entries for " + dropped + ", not " + RangeText(*range) + "; the others are kept",
            SaveValue(std::move(kept))};
  }
  // A double holds every int32_t and every float exactly, so the conversion cannot move a value
  // across a limit.
  const double number = std::holds_alternative<int32_t>(value) ? static_cast<double>(std::get<int32_t>(value))
                                                               : static_cast<double>(std::get<float>(value));
  if (Within(number, *range)) return {"", value};
  return {name + " is " + Show(number) + ", not " + RangeText(*range), std::nullopt};
}

}  // namespace game
