/*
 * Measures a parsed level against the numeric bounds of LevelLimits and turns breaches into lines
 * of text. A Checker gathers the lines for one level while Violations walks its fields: the number
 * in the file name first, then the counts, then positions, sizes and rotations, and last the
 * overlaps at the start. Too high a count ends the walk early, which also keeps the pairwise
 * overlap test small. Enforce runs the same walk and throws on the first line found, so throwing
 * and listing share one set of rules.
 */
#include "content/levels/LevelLimits.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "content/levels/LevelScene.h"
#include "content/prefabs/EnemyPrefab.h"
#include "engine/core/Quat.h"

namespace game {

using engine::Vec3;

namespace {

// %g keeps six significant digits and drops trailing zeros, so 1000 prints as "1000" and 1e30 as
// "1e+30"; both fit the buffer easily.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Holds a reference to the level, so the level must outlive the checker; Violations makes one on
// its stack for a single call.
class Checker {
 public:
  explicit Checker(const LevelData& level) : level_(level) {}

  void Add(const std::string& object, const std::string& rule) {
    violations_.push_back(level_.file + ": " + object + ": " + rule);
  }

  // The limit itself is allowed: 20 enemies pass, while 21 add "has 21 enemies; a level may have
  // at most 20".
  void Count(const std::string& object, size_t count, size_t limit, const char* what) {
    if (count > limit)
      Add(object, "has " + std::to_string(count) + " " + what + "; a level may have at most " +
                      std::to_string(limit));
  }

  void Position(const std::string& object, Vec3 position) {
    // The test is a negated "within" so that a NaN, which fails every such comparison, is reported
    // too. A coordinate of -1000 passes, -1000.5 does not.
    for (int i = 0; i < 3; ++i)
      if (!(std::abs(position[i]) <= LevelLimits::kArenaExtent)) {
        Add(object, "lies outside the arena (" + Number(position[i]) + " on " + "xyz"[i] +
                        "); every position is within " + Number(LevelLimits::kArenaExtent) +
                        " of the origin");
        // One message per position, even when several axes are out.
        return;
      }
  }

  void Size(const std::string& object, Vec3 size) {
    // Negated like the test in Position, to catch NaN. Both ends belong to the range.
    for (int i = 0; i < 3; ++i)
      if (!(size[i] >= LevelLimits::kMinSize && size[i] <= LevelLimits::kMaxSize)) {
        Add(object, "has a size of " + Number(size[i]) + " on " + "xyz"[i] + "; sizes run from " +
                        Number(LevelLimits::kMinSize) + " to " + Number(LevelLimits::kMaxSize));
        return;
      }
  }

  void Rotation(const std::string& object, Vec3 rotation) {
    for (int i = 0; i < 3; ++i)
      if (!(std::abs(rotation[i]) <= LevelLimits::kMaxRotation)) {
        Add(object, "has a rotation of " + Number(rotation[i]) + " degrees on " + "xyz"[i] +
                        "; rotations are within " + Number(LevelLimits::kMaxRotation));
        return;
      }
  }

  void Box(const std::string& object, const LevelBox& box) {
    Position(object + ".position", box.position);
    Size(object + ".size", box.size);
    Rotation(object + ".rotation", box.rotation);
  }

  // Moves the list out, so this must be the last call on a checker.
  std::vector<std::string> Take() { return std::move(violations_); }

 private:
  const LevelData& level_;
  std::vector<std::string> violations_;
};

void CheckBoxes(Checker& check, const std::vector<LevelBox>& boxes, const std::string& list) {
  for (size_t i = 0; i < boxes.size(); ++i)
    check.Box("environment." + list + "[" + std::to_string(i) + "]", boxes[i]);
}

// Directories are dropped first, so a number in a folder's name cannot be taken for the level's.
std::optional<int> NumberInName(const std::string& file) {
  return LevelFile::NumberInFileName(std::filesystem::path(file).filename().string());
}

// An object that takes up room at the start, as an axis-aligned box around it.
struct Body {
  std::string name;
  Vec3 low, high;

  bool Overlaps(const Body& other) const {
    // Being apart on one axis is enough to be apart. A crate with its bottom at 0.97 on a box with
    // its top at 1 gives 0.97 + 0.05 >= 1 and merely touches; at 0.9 the sum is 0.95 and the
    // remaining tests decide.
    for (int i = 0; i < 3; ++i)
      if (low[i] + LevelLimits::kTouchMargin >= other.high[i] ||
          other.low[i] + LevelLimits::kTouchMargin >= high[i])
        return false;
    return true;
  }
};

// Adds up how far each turned half-axis reaches along the world axes. A prop of size (2, 1, 4)
// turned 90 degrees about Y has halves (1, 0.5, 2) and gets the extent (2, 0.5, 1).
Body PropBody(const LevelProp& prop, const std::string& name) {
  const engine::Quat rotation = engine::Quat::Euler(prop.rotation);
  const Vec3 half = prop.size * 0.5f;
  const Vec3 axes[3] = {rotation * Vec3::Right(), rotation * Vec3::Up(), rotation * Vec3::Forward()};
  Vec3 extent{0, 0, 0};
  for (int j = 0; j < 3; ++j)
    extent = extent + Vec3(std::abs(axes[j].x), std::abs(axes[j].y), std::abs(axes[j].z)) * half[j];
  return {name, prop.position - extent, prop.position + extent};
}

// An enemy's position is at its feet, so the box is centred on it in x and z but rises from it in
// y.
Body EnemyBody(const LevelEnemy& enemy, const std::string& name) {
  const Vec3 size = EnemyPrefab::StandingSize(LevelScene::EnemyOptionsOf(enemy).kind);
  const Vec3 half{size.x / 2, 0, size.z / 2};
  return {name, enemy.position - half, enemy.position + half + Vec3(0, size.y, 0)};
}

std::string EnemyName(const LevelData& level, size_t k) {
  return "enemies[" + std::to_string(k) + "] (" + LevelEnemy::KindName(level.enemies[k].kind) + ")";
}

// Each object is named once, with the first earlier one it overlaps.
void CheckOverlaps(Checker& check, const LevelData& level) {
  // Props go in before enemies, so an enemy standing in a prop is reported under the enemy's name.
  std::vector<Body> bodies;
  for (size_t k = 0; k < level.props.size(); ++k)
    if (level.props[k].kind != LevelProp::Kind::SoundZone)
      bodies.push_back(PropBody(level.props[k], "props[" + std::to_string(k) + "]"));
  for (size_t k = 0; k < level.enemies.size(); ++k)
    bodies.push_back(EnemyBody(level.enemies[k], EnemyName(level, k)));
  for (size_t i = 0; i < bodies.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (bodies[i].Overlaps(bodies[j])) {
        check.Add(bodies[i].name,
                  "overlaps " + bodies[j].name + " at the start; objects must not start inside each other");
        break;
      }
}

}  // namespace

std::vector<std::string> LevelLimits::Violations(const LevelData& level) {
  Checker check(level);
  // A file name without a level number skips this test.
  if (const std::optional<int> number = NumberInName(level.file); number && *number != level.level)
    check.Add("level",
              "the file of level " + std::to_string(*number) + " says level " + std::to_string(level.level));

  // The three lists share one limit: 150 platforms, 40 walls and 11 water boxes make 201 and are
  // refused.
  const size_t boxes = level.platforms.size() + level.walls.size() + level.water.size();
  check.Count("environment", boxes, kMaxBoxes, "platforms, walls and water boxes");
  check.Count("route", level.route.size(), kMaxWaypoints, "waypoints");
  check.Count("props", level.props.size(), kMaxProps, "props");
  check.Count("enemies", level.enemies.size(), kMaxEnemies, "enemies");
  // A level far over a count is named for that alone: its objects could run to millions of messages.
  if (boxes > kMaxBoxes || level.route.size() > kMaxWaypoints || level.props.size() > kMaxProps ||
      level.enemies.size() > kMaxEnemies)
    return check.Take();

  check.Position("camera.position", level.camera.position);
  check.Rotation("camera.rotation", level.camera.rotation);
  CheckBoxes(check, level.platforms, "platforms");
  CheckBoxes(check, level.walls, "walls");
  CheckBoxes(check, level.water, "water");
  if (level.killZone) check.Box("environment.killZone", *level.killZone);
  for (size_t k = 0; k < level.route.size(); ++k)
    check.Position("route[" + std::to_string(k) + "]", level.route[k]);
  for (size_t k = 0; k < level.props.size(); ++k) {
    const std::string name = "props[" + std::to_string(k) + "]";
    check.Position(name + ".position", level.props[k].position);
    check.Size(name + ".size", level.props[k].size);
    check.Rotation(name + ".rotation", level.props[k].rotation);
  }
  for (size_t k = 0; k < level.enemies.size(); ++k)
    check.Position(EnemyName(level, k) + ".position", level.enemies[k].position);
  // Compares pairs of bodies, which stays cheap because the counts have passed: at most 64 + 20 =
  // 84 bodies.
  CheckOverlaps(check, level);
  return check.Take();
}

void LevelLimits::Enforce(const LevelData& level) {
  const std::vector<std::string> violations = Violations(level);
  if (violations.empty()) return;
  // The list is not empty here, so front() is valid. With three violations the message ends in
  // "(and 2 more; ...)".
  std::string message = violations.front();
  if (violations.size() > 1)
    message +=
        " (and " + std::to_string(violations.size() - 1) + " more; knotshot --validate lists them all)";
  throw LevelFileError(message);
}

}  // namespace game
