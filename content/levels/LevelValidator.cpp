/*
 * Checks a level file by really building it and then inspecting the scene. ValidateFile reads the
 * text and passes it to ValidateText, which parses it, applies LevelLimits and stops at the first
 * of these stages that fails. A level that gets through is built in a temporary engine with a
 * scratch data directory, and CheckScene then compares the live objects with the file's boxes.
 * Findings are collected in a Report as errors or warnings. CheckScene looks objects up in the
 * current scene, so the level must have been loaded, and its engine still be alive, when it runs.
 */
#include "content/levels/LevelValidator.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

#include "content/levels/LevelLimits.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/CutsceneStages.h"
#include "content/prefabs/EnemyPrefab.h"
#include "content/prefabs/PlayerRigs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quat.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "game/GameLayers.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/FallDetector.h"
#include "game/flow/FadeManager.h"
#include "game/flow/GameManager.h"
#include "game/player/ObjectPooler.h"
#include "game/player/PlayerMovement.h"

namespace game {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

using Severity = LevelProblem::Severity;

// Objects the game finds by name, and who looks for them.
struct NamedObject {
  const char* name;
  // Goes into the message only, to tell the reader which part of the game would miss the object.
  const char* seeker;
};
constexpr NamedObject kNamedObjects[] = {
    {"ShopCamera", "UiManager"},
    {"PrtCamera", "UiManager"},
    {"_COINS_", "UiManager"},
    {"_COINPOS_", "UiManager"},
};
constexpr const char* kMainCameraTag = "MainCamera";

// Indexed by pool id. If the pool count grows, a name must be added here: a missing entry would be
// a null pointer, which CheckPools would append to a string. Pools 8 to 11 share one label and are
// told apart by the id printed before it.
constexpr const char* kPoolNames[ObjectPooler::kPoolCount] = {
    "rope projectile",     "hit effect",         "barrel explosion", "strong barrel explosion",
    "skeleton effect",     "hit emote",          "root emote",       "water emote",
    "head-shot effect",    "head-shot effect",   "head-shot effect", "head-shot effect",
    "special-power blast", "super-power impact", "tie-up effect"};

// How far an enemy's feet may be from a platform's top and still stand on it.
constexpr float kFeetTolerance = 0.1f;
// A body part this deep inside a box starts inside it; a shot grazing a box this closely still passes.
constexpr float kContactMargin = 0.03f;

// A box of the environment, as the level file places it.
struct Solid {
  std::string name;  // the file's path to it, e.g. "environment.walls[1]"
  Vec3 center;
  Quat rotation;
  // Half the size along the box's own axes, before rotation.
  Vec3 half;

  // Undoes the box's placement, so that a tilted box can be tested as an axis-aligned one around
  // the origin. Nothing is scaled, so distances stay in world units.
  Vec3 Local(Vec3 world) const { return rotation.Inverse() * (world - center); }
  // A positive margin shrinks the box on every side: with a half size of 1 and a margin of 0.03, a
  // point 0.98 from the centre is outside and one at 0.97 or less is inside.
  bool Contains(Vec3 world, float margin) const {
    const Vec3 p = Local(world);
    for (int i = 0; i < 3; ++i)
      if (std::abs(p[i]) > half[i] - margin) return false;
    return true;
  }
  // Whether the segment from `a` to `b` passes through the box shrunk by `margin` (slab test).
  bool Blocks(Vec3 a, Vec3 b, float margin) const {
    // Works in the box's frame, with p as the start and d as the whole way to the end.
    const Vec3 p = Local(a), d = Local(b) - p;
    // The part of the segment inside the box, as fractions of its length. Starting from 0 to 1
    // keeps a box behind `a` or beyond `b` from counting.
    float enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
      const float h = half[i] - margin;
      // The segment runs parallel to this pair of faces, so dividing by d would be meaningless. It
      // either misses the box altogether or is limited by the other axes alone.
      if (std::abs(d[i]) < 1e-6f) {
        if (std::abs(p[i]) > h) return false;
        continue;
      }
      // Where the segment crosses the two faces. From p = -3 with d = 6 and h = 1 it enters at 2/6
      // and leaves at 4/6.
      float t0 = (-h - p[i]) / d[i], t1 = (h - p[i]) / d[i];
      // A segment running in the negative direction meets the far face first.
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      // It has left one pair of faces before entering another, so it passes the box by.
      if (enter > leave) return false;
    }
    return true;
  }
  // The corners' bounds in the world.
  std::pair<Vec3, Vec3> Bounds() const {
    // Starts inside out, so the first corner replaces both bounds.
    Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (int corner = 0; corner < 8; ++corner) {
      // Each bit of the corner number picks a side of one axis: corner 5, binary 101, is +x, -y,
      // +z.
      const Vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                       corner & 4 ? half.z : -half.z};
      const Vec3 world = center + rotation * local;
      low = Vec3::Min(low, world);
      high = Vec3::Max(high, world);
    }
    return {low, high};
  }
};

Solid SolidOf(const LevelBox& box, std::string name) {
  return {std::move(name), box.position, Quat::Euler(box.rotation), box.size * 0.5f};
}

// The index in the name is the entry's place in the file, so a message leads straight to the box
// to edit.
std::vector<Solid> Solids(const std::vector<LevelBox>& boxes, const std::string& list) {
  std::vector<Solid> solids;
  for (size_t i = 0; i < boxes.size(); ++i)
    solids.push_back(SolidOf(boxes[i], "environment." + list + "[" + std::to_string(i) + "]"));
  return solids;
}

// Two decimals, for distances in messages: 1.5 prints as "1.50".
std::string Fixed(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

class Report {
 public:
  // Keeps a reference to the file name, so the string must outlive the report; CheckScene passes
  // the level's own.
  explicit Report(const std::string& file) : file_(file) {}
  // Gives messages the same "FILE: OBJECT: RULE" shape as those of LevelLimits, so both can be
  // listed together.
  void Add(Severity severity, const std::string& object, const std::string& rule) {
    problems_.push_back({severity, file_ + ": " + object + ": " + rule});
  }
  std::vector<LevelProblem> Take() { return std::move(problems_); }

 private:
  const std::string& file_;
  std::vector<LevelProblem> problems_;
};

// Find and FindWithTag see active objects, so one that exists but is switched off is reported as
// well.
void CheckNamedObjects(Report& report) {
  for (const NamedObject& object : kNamedObjects)
    if (!GameObject::Find(object.name))
      report.Add(Severity::Error, std::string("\"") + object.name + "\"",
                 std::string("no active object of this name in the built scene; ") + object.seeker +
                     " looks it up by name");
  if (!GameObject::FindWithTag(kMainCameraTag))
    report.Add(Severity::Error, "main camera",
               "no active object tagged \"MainCamera\" in the built scene; the game finds its camera by tag");
}

void CheckPools(Report& report) {
  const ObjectPooler* pooler = ObjectPooler::Instance();
  if (!pooler) {
    report.Add(Severity::Error, "ObjectPooler", "missing from the built scene; every effect comes from it");
    return;
  }
  // The parents' count is the yardstick for the other two lists. A mismatch does not end the
  // check, which is why the loop below tests each list against its own size.
  const size_t pools = pooler->_parents.size();
  if (pooler->objectTemplate.size() != pools || pooler->amount.size() != pools)
    report.Add(Severity::Error, "ObjectPooler",
               "its parents, templates and amounts must have one entry per pool (" + std::to_string(pools) +
                   ", " + std::to_string(pooler->objectTemplate.size()) + " and " +
                   std::to_string(pooler->amount.size()) + ")");
  for (int id = 0; id < ObjectPooler::kPoolCount; ++id) {
    const size_t k = static_cast<size_t>(id);
    const std::string object = "ObjectPooler pool " + std::to_string(id) + " (" + kPoolNames[id] + ")";
    if (k >= pools) {
      report.Add(Severity::Error, object, "missing; the game uses pools 0 to 14");
      // One message is enough for a pool that is absent; the tests below would only repeat it.
      continue;
    }
    if (!pooler->_parents[k]) report.Add(Severity::Error, object, "has no parent object");
    // The size test comes first so that a short list is never read past its end; the amounts below
    // are guarded in the same way.
    if (k >= pooler->objectTemplate.size() || !pooler->objectTemplate[k])
      report.Add(Severity::Error, object, "has no template");
    if (k >= pooler->amount.size() || pooler->amount[k] < 1)
      report.Add(Severity::Error, object, "holds no copies; its effect would never show");
  }
}

// The entry of the level file an enemy of the scene was built from, for messages.
std::string EnemyName(const LevelData& level, int k) {
  const std::string index = "enemies[" + std::to_string(k) + "]";
  // The scene may hold more children than the file has enemies. Such a child is named by its index
  // alone, as there is no entry to take a kind from.
  if (static_cast<size_t>(k) >= level.enemies.size()) return index;
  return index + " (" + LevelEnemy::KindName(level.enemies[static_cast<size_t>(k)].kind) + ")";
}

// Where the enemy's feet are, against the platforms' tops.
void CheckFooting(Report& report, const std::string& name, Vec3 feet, const std::vector<Solid>& platforms) {
  std::optional<float> nearest;  // signed height of the feet over the nearest top under or over them
  const Solid* under = nullptr;
  for (const Solid& platform : platforms) {
    // In the platform's own frame its top is level, so tilted platforms need no special case.
    const Vec3 p = platform.Local(feet);
    // The feet are outside this platform's outline, so its top cannot carry them.
    if (std::abs(p.x) > platform.half.x || std::abs(p.z) > platform.half.z) continue;
    // Positive above the top, negative below it. With a half height of 0.5, feet at a local y of
    // 0.55 give 0.05, which is within the tolerance.
    const float gap = p.y - platform.half.y;
    // Compares sizes without the sign, so of the gaps 3 and -0.2 the second wins and the platform
    // just overhead is the one named.
    if (!nearest || std::abs(gap) < std::abs(*nearest)) {
      nearest = gap;
      under = &platform;
    }
  }
  if (!nearest) {
    report.Add(Severity::Warning, name, "stands over no platform");
  } else if (std::abs(*nearest) > kFeetTolerance) {
    report.Add(Severity::Warning, name,
               "its feet are " + Fixed(std::abs(*nearest)) + (*nearest > 0 ? " above" : " below") +
                   " the top of " + under->name + "; enemies stand on a platform's top");
  }
}

// A level that opens a group of four or ends one plays its cutscene around the princess: she must stand on
// a platform, and the scene must hold the cutscene's manager, without which the level never starts.
void CheckCutscene(Report& report, const LevelData& level, const std::vector<Solid>& platforms) {
  // Levels 1, 5 and 9 open a group, 4 and 8 end one; a level such as 6 has no cutscene and nothing
  // to check.
  const char* manager = level.level % 4 == 1   ? CutsceneStages::kOpening
                        : level.level % 4 == 0 ? CutsceneStages::kBossStage
                                               : nullptr;
  if (!manager) return;
  if (!GameObject::Find(manager))
    report.Add(Severity::Error, manager, "missing from the built scene; the level waits for its cutscene");
  // The position comes from the same Placement call whether the file gives one or not; only the
  // label in the message differs.
  CheckFooting(report,
               level.cutscene ? "cutscene (the princess)" : "cutscene (the princess, past the route's end)",
               CutsceneStages::Placement(level).position, platforms);
}

// Goes through the built enemies one by one. Errors that would make later steps read something
// that is not there skip to the next enemy; other findings are added up, so one enemy can have
// several messages.
void CheckEnemies(Report& report, const LevelData& level, const std::vector<Vec3>& waypoints,
                  const std::vector<Solid>& platforms, const std::vector<Solid>& walls) {
  GameObject* parent = GameObject::Find(LevelScene::kEnemyParent);
  if (!parent) {
    report.Add(Severity::Error, LevelScene::kEnemyParent,
               "missing from the built scene; the players take the level's enemies from its children");
    return;
  }
  const GameManager* game = GameManager::instance;
  // Not a reason to stop: without a manager only the test of the record ids is left out.
  if (!game) report.Add(Severity::Error, "GameManager", "missing from the built scene");
  // Points into the caller's vectors, which must not change meanwhile. Water is left out, as it
  // neither stops shots nor encloses a body.
  std::vector<const Solid*> solids;
  for (const Solid& s : platforms) solids.push_back(&s);
  for (const Solid& s : walls) solids.push_back(&s);
  // Signed on purpose: len - 2 below must go negative on a short route rather than wrap round to a
  // huge number.
  const int len = static_cast<int>(waypoints.size());

  for (int k = 0; k < parent->GetTransform().ChildCount(); ++k) {
    GameObject& object = parent->GetTransform().GetChild(k)->GetGameObject();
    const std::string name = EnemyName(level, k);
    const Enemy* enemy = object.GetComponent<Enemy>();
    if (!enemy) {
      report.Add(Severity::Error, name, "has no Enemy component");
      continue;
    }
    // The enemy's position can still be judged without a record, so the checks go on.
    if (!enemy->enemyData) {
      report.Add(Severity::Error, name, "has no EnemyData record");
    } else if (game) {
      const int id = enemy->enemyData->EnemyID;
      // The range is tested before the slot is read, and an empty slot counts as a bad id too.
      if (id < 0 || static_cast<size_t>(id) >= game->_enemyData.size() ||
          !game->_enemyData[static_cast<size_t>(id)])
        report.Add(Severity::Error, name,
                   "its EnemyData id " + std::to_string(id) + " does not index GameManager._enemyData (" +
                       std::to_string(game->_enemyData.size()) + " records); its kill could not be counted");
    }
    const int floor = enemy->_PositionIndex;
    // Everything below depends on this test: it makes waypoints[floor] valid and, since a floor
    // passed, the list is not empty and front() is valid as well.
    if (floor < 0 || floor >= len) {
      report.Add(Severity::Error, name,
                 "its floor " + std::to_string(floor) + " is not below the route's waypoint count (" +
                     std::to_string(len) + ")");
      continue;
    }
    // On a route of six waypoints the level is won at waypoint 4, so floors 4 and 5 are warned
    // about and 3 is the last good one.
    if (floor >= len - 2)
      report.Add(Severity::Warning, name,
                 "its floor " + std::to_string(floor) + " is at or past waypoint " + std::to_string(len - 2) +
                     ", where the level is won; the player never stops to fight it there");

    engine::Transform& figure = object.GetTransform();
    // The body, the head and the loop over the parts fetch children by index, so the figure must
    // have them all.
    if (figure.ChildCount() < EnemyBody::kPartCount) {
      report.Add(Severity::Error, name, "has fewer than its 15 body parts");
      continue;
    }
    const Vec3 body = figure.GetChild(EnemyBody::kBody)->Position();
    const Vec3 head = figure.GetChild(EnemyBody::kHead)->Position();
    const Vec3 stand = waypoints[static_cast<size_t>(floor)];
    // Measured to the body part rather than the feet, and used twice: for the player's reach and
    // for the enemy's own range.
    const float distance = Vec3::Distance(stand, body);
    if (distance > PlayerMovement::kIgnoreDistance)
      report.Add(Severity::Warning, name,
                 "stands " + Fixed(distance) + " units from waypoint " + std::to_string(floor) +
                     ", beyond the player's reach of " + Fixed(PlayerMovement::kIgnoreDistance));
    // The enemy watches the player from its first second, before play starts.
    const float range = distance + Enemy::kRangeMargin;
    // The players start on the first waypoint, whichever waypoint this enemy belongs to.
    const float toStart = Vec3::Distance(figure.Position(), waypoints.front());
    if (toStart <= range)
      report.Add(Severity::Warning, name,
                 "the player's start is " + Fixed(toStart) + " away, within its pursuit range of " +
                     Fixed(range) + ": it sets off before play");
    // The shot starts at gun height over the waypoint where the player stops for this enemy.
    const Vec3 muzzle = stand + Vec3(0, PlayerRigs::kGunHeight, 0);
    const Solid* blocker = nullptr;
    // One solid must cut both lines. A low wall that hides the body but leaves the head open is no
    // blocker.
    for (const Solid* solid : solids)
      if (solid->Blocks(muzzle, body, kContactMargin) && solid->Blocks(muzzle, head, kContactMargin)) {
        blocker = solid;
        break;
      }
    if (blocker)
      report.Add(Severity::Warning, name,
                 "no straight shot from waypoint " + std::to_string(floor) + " reaches it: " + blocker->name +
                     " is in the way");

    CheckFooting(report, name, figure.Position(), platforms);
    // Looks for a body part embedded in a platform or wall and stops at the first, so an enemy
    // sunk deep into a wall gives one message instead of fifteen.
    for (int part = 0; part < EnemyBody::kPartCount; ++part) {
      const engine::Transform& t = *figure.GetChild(part);
      const auto inside = std::find_if(solids.begin(), solids.end(), [&](const Solid* s) {
        return s->Contains(t.Position(), kContactMargin);
      });
      if (inside != solids.end()) {
        report.Add(Severity::Warning, name,
                   "starts inside " + (*inside)->name + " (its " + t.GetGameObject().Name() + ")");
        break;
      }
    }
  }
}

// Checks both sides of the kill zone: that the file's box became a working trigger in the scene,
// and that the box keeps clear of the platforms.
void CheckKillZone(Report& report, const LevelData& level, const std::vector<Solid>& platforms) {
  if (!level.killZone) {
    report.Add(Severity::Warning, "environment.killZone",
               "missing; an enemy pushed past the water falls for ever and is never counted");
    // Without a box there is nothing to look for or compare.
    return;
  }
  const GameObject* zone = GameObject::Find(LevelScene::kKillZone);
  if (!zone || !zone->GetComponent<FallDetector>())
    report.Add(Severity::Error, LevelScene::kKillZone,
               "no active kill zone with a FallDetector in the built scene; an enemy that falls in is never "
               "counted");
  // Uses axis-aligned bounds for the zone and the platforms, so for tilted boxes the test covers a
  // little more space than the boxes fill.
  const auto [low, high] = SolidOf(*level.killZone, "environment.killZone").Bounds();
  for (const Solid& platform : platforms) {
    const auto [pLow, pHigh] = platform.Bounds();
    bool overlaps = true;
    // Strict comparisons let faces meet: a zone with its top at -10 under a platform with its
    // bottom at -10 does not overlap it.
    for (int i = 0; i < 3; ++i) overlaps = overlaps && pLow[i] < high[i] && low[i] < pHigh[i];
    if (overlaps)
      report.Add(Severity::Warning, "environment.killZone",
                 "overlaps " + platform.name + "; the kill zone lies under the level");
  }
}

// A private data directory for the level's build (the install record of the scene's services).
class ScratchDirectory {
 public:
  ScratchDirectory() {
    // The process id separates validators running side by side, and the counter separates levels
    // checked within one process; being atomic, it also holds across threads.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("knotshot-validate-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // With an error code, a directory that cannot be created raises no exception here.
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
  }
  ~ScratchDirectory() {
    // Errors are swallowed because a destructor must not throw during cleanup.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would share the path, and whichever object went first would delete the directory under
  // the other.
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<LevelProblem> ValidateLevel(const LevelData& level) {
  // Declared before the engine so that it is destroyed after it: the directory outlives whatever
  // the scene's services do while shutting down.
  ScratchDirectory scratch;
  engine::Engine engine;
  // The modules are added before the scene is loaded, since building it already creates colliders.
  engine.AddModule<engine::Input>();
  engine.AddModule<engine::ui::EventSystem>();
  engine.AddModule<engine::PhysicsWorld>();
  GameLayers::Name();
  try {
    engine.LoadSceneNow(
        engine::SceneDefinition{FadeManager::LevelSceneName(level.level),
                                [&](engine::Scene&) { LevelScene::Build(level, scratch.Path()); }});
  } catch (const std::exception& e) {
    // Whatever standard exception the build throws becomes one error on this level, so a caller
    // checking many files can carry on with the next.
    return {{Severity::Error, level.file + ": (scene): the level could not be built: " + e.what()}};
  }
  // Must run before this function returns, as the engine and its scene go away with it.
  return LevelValidator::CheckScene(level);
}

}  // namespace

// A file that cannot be read gives a single error. Otherwise only the last part of the path is
// passed on, so messages start with the bare file name.
std::vector<LevelProblem> LevelValidator::ValidateFile(const std::filesystem::path& path) {
  std::string text;
  try {
    text = LevelFile::ReadText(path);
  } catch (const LevelFileError& e) {
    return {{Severity::Error, e.what()}};
  }
  return ValidateText(text, path.filename().string());
}

// Parsing gives at most one error, as it stops at the first fault, whereas the limits list
// everything they find.
std::vector<LevelProblem> LevelValidator::ValidateText(std::string_view text, const std::string& fileName) {
  LevelData level;
  try {
    level = LevelFile::ParseFields(text, fileName);
  } catch (const LevelFileError& e) {
    return {{Severity::Error, e.what()}};
  }
  // A level outside the limits is not built: building it is what could take gigabytes.
  std::vector<LevelProblem> problems;
  for (std::string& violation : LevelLimits::Violations(level))
    problems.push_back({Severity::Error, std::move(violation)});
  // Returning here also means the scene checks can rely on the counts and sizes being within their
  // bounds.
  if (!problems.empty()) return problems;
  return ValidateLevel(level);
}

std::vector<LevelProblem> LevelValidator::CheckScene(const LevelData& level) {
  Report report(level.file);
  CheckNamedObjects(report);

  // Taken from the scene rather than the file, so the checks use the lifted positions the game
  // will see. If the parent is missing the list stays empty, and each enemy's floor is then
  // reported as out of range too.
  std::vector<Vec3> waypoints;
  if (GameObject* route = GameObject::Find(LevelScene::kWayPointParent)) {
    for (int k = 0; k < route->GetTransform().ChildCount(); ++k)
      waypoints.push_back(route->GetTransform().GetChild(k)->Position());
    if (waypoints.size() < 2)
      report.Add(Severity::Error, LevelScene::kWayPointParent,
                 "the route has " + std::to_string(waypoints.size()) +
                     " waypoints; it needs at least 2 (the level is won on reaching waypoint len − 2)");
  } else {
    report.Add(Severity::Error, LevelScene::kWayPointParent,
               "missing from the built scene; its children are the route the players walk");
  }

  // These stay alive to the end of the function, because CheckEnemies keeps pointers into them
  // while it runs.
  const std::vector<Solid> platforms = Solids(level.platforms, "platforms");
  const std::vector<Solid> walls = Solids(level.walls, "walls");
  if (level.enemies.empty()) report.Add(Severity::Warning, "enemies", "the level has no enemies to fight");
  CheckEnemies(report, level, waypoints, platforms, walls);
  CheckCutscene(report, level, platforms);
  CheckPools(report);
  CheckKillZone(report, level, platforms);
  return report.Take();
}

// Warnings alone, or an empty list, give false.
bool LevelValidator::HasErrors(const std::vector<LevelProblem>& problems) {
  return std::any_of(problems.begin(), problems.end(),
                     [](const LevelProblem& p) { return p.severity == Severity::Error; });
}

}  // namespace game
