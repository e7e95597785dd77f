/*
 * Tests the level validator from three sides: level text, a scene already built, and the command
 * line that runs it over files. Most cases take one small clean level, change a single fragment or
 * object, and look for a problem with the expected severity, object and rule. Errors make a level
 * fail, while warnings are reported and let it pass. The shipped levels are then held to the same
 * checks and to rules on how difficulty rises. The scene tests reload the level before each
 * damage, and the file tests empty their directory before each case, so that cases stay
 * independent.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameStartup.h"
#include "app/ValidateCommand.h"
#include "content/levels/LevelValidator.h"
#include "content/prefabs/CutsceneStages.h"
#include "engine/core/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyData.h"
#include "game/player/ObjectPooler.h"
#include "tests/game/LevelFixture.h"
#include "tests/support/ShippedLevels.h"

using game::LevelProblem;
using game::LevelValidator;
using Severity = game::LevelProblem::Severity;

namespace {

// A small level with nothing wrong: one floor with a thug, a kill zone under the deck.
const char* kClean = R"({"format": 1, "level": 1, "camera": {"position": [0, 7, -10], "rotation": [22, 0, 0]},
  "environment": {"platforms": [{"position": [0, -0.5, 20], "size": [12, 1, 60]}],
                  "killZone": {"position": [0, -12, 20], "size": [200, 2, 200]}},
  "route": [[0, 0, 0], [0, 0, 8], [0, 0, 24], [0, 0, 28]],
  "enemies": [{"kind": "thug", "position": [1, 0, 16], "floor": 1}]})";

// Edits a fresh copy of the clean level, changing only the first match. If the fragment is absent,
// the failure is recorded and the clean text returned, since replacing at npos would throw and
// hide which fragment was missing.
std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = kClean;
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Lists the problems one per line for failure messages, with a marker for an empty list so that
// the output is never blank.
std::string Describe(const std::vector<LevelProblem>& problems) {
  std::string out;
  for (const LevelProblem& p : problems)
    out += (p.severity == Severity::Error ? "error: " : "warning: ") + p.message + "\n";
  return out.empty() ? "(no problems)\n" : out;
}

// Whether one of the problems has this severity and a message starting with `file: object: ` and
// containing `rule`.
bool Reports(const std::vector<LevelProblem>& problems, Severity severity, const std::string& file,
             const std::string& object, const std::string& rule) {
  // rfind with position 0 tests for a prefix only. The ": " after the object makes the match
  // exact: "enemies[0]" does not match a message about "enemies[0].floor".
  for (const LevelProblem& p : problems)
    if (p.severity == severity && p.message.rfind(file + ": " + object + ": ", 0) == 0 &&
        p.message.find(rule) != std::string::npos)
      return true;
  return false;
}

// A scratch directory that lives as long as the object. Its name holds the process id, so test
// processes running side by side do not collide, but two objects in one process would share the
// directory.
class TempDir {
 public:
  TempDir()
      : dir_(std::filesystem::temp_directory_path() / ("knotshot-validator-" + std::to_string(::getpid()))) {
    // An earlier process with the same id may have left files behind.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TempDir() { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before its path is returned.
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Changes only the level number, which must agree with the file name when a level is validated
// from disk.
std::string LevelText(int n) {
  return Replaced("\"level\": 1", "\"level\": " + std::to_string(n));
}

}  // namespace

// Loading stops at the first fault, so each text gives exactly one problem. The second case leaves
// a route of one waypoint; the third asks for floor 4 where four waypoints allow 0 to 3.
TEST(LevelValidatorTest, AFileTheLoaderRefusesIsOneErrorWithTheLoadersMessage) {
  struct Case {
    std::string text;
    std::string object, rule;
  } cases[] = {
      {"{\"format\": 1,", "(file)", "not valid JSON"},
      {Replaced(", [0, 0, 8], [0, 0, 24], [0, 0, 28]", ""), "route", "needs at least 2 entries"},
      {Replaced("\"floor\": 1", "\"floor\": 4"), "enemies[0].floor",
       "must be a waypoint of the route, 0 to 3"},
  };
  for (const Case& c : cases) {
    const std::vector<LevelProblem> problems = LevelValidator::ValidateText(c.text, "level_01.json");
    // Ends the test on a wrong count, as the checks after it are about that single problem.
    ASSERT_EQ(problems.size(), 1u) << Describe(problems);
    EXPECT_TRUE(Reports(problems, Severity::Error, "level_01.json", c.object, c.rule)) << Describe(problems);
    EXPECT_TRUE(LevelValidator::HasErrors(problems));
  }
}

// Each edit must break one rule and no other. The platform's centre is at y -0.5 and it is 1 high,
// so its top is at 0 and a thug at y 1 floats by 1.00. It is 12 wide, from x -6 to 6, so x 9 is
// off it. It runs to z 50, so a thug at z 40 still has ground but is 32 from waypoint 1, beyond
// the reach of 30.
TEST(LevelValidatorTest, WarnsOfWhatPlaysBadlyAndStillPassesTheLevel) {
  struct Case {
    std::string text;
    // In the pursuit case the start is sqrt(1 + 256) = 16.03 from the thug, the same as in the
    // clean level. Moving waypoint 1 from z 8 to z 4 leaves that distance alone and changes the
    // pursuit range instead. In the overlap case the kill zone, 2 high around y -1, spans -2 to 0
    // and so meets the platform's -1 to 0.
    std::string object, rule;
  } cases[] = {
      {Replaced("[1, 0, 16]", "[1, 1, 16]"), "enemies[0] (thug)",
       "its feet are 1.00 above the top of environment.platforms[0]"},
      {Replaced("[1, 0, 16]", "[9, 0, 16]"), "enemies[0] (thug)", "stands over no platform"},
      {Replaced("\"killZone\"",
                "\"walls\": [{\"position\": [1, 0.3, 16], \"size\": [1, 0.6, 0.5]}], \"killZone\""),
       "enemies[0] (thug)", "starts inside environment.walls[0]"},
      {Replaced("\"killZone\"",
                "\"walls\": [{\"position\": [0, 2, 12], \"size\": [12, 4, 0.4]}], \"killZone\""),
       "enemies[0] (thug)",
       "no straight shot from waypoint 1 reaches it: environment.walls[0] is in the way"},
      {Replaced("[1, 0, 16]", "[1, 0, 40]"), "enemies[0] (thug)", "beyond the player's reach of 30.00"},
      {Replaced("[0, 0, 8]", "[0, 0, 4]"), "enemies[0] (thug)",
       "the player's start is 16.03 away, within its pursuit range of 17.1"},
      {Replaced("\"floor\": 1", "\"floor\": 2"), "enemies[0] (thug)",
       "its floor 2 is at or past waypoint 2, where the level is won"},
      {Replaced(R"("killZone": {"position": [0, -12, 20], "size": [200, 2, 200]})", R"("walls": [])"),
       "environment.killZone", "missing"},
      {Replaced("[0, -12, 20]", "[0, -1, 20]"), "environment.killZone", "overlaps environment.platforms[0]"},
      {Replaced("[{\"kind\": \"thug\", \"position\": [1, 0, 16], \"floor\": 1}]", "[]"), "enemies",
       "the level has no enemies"},
      {Replaced("\"route\"", R"("cutscene": {"position": [30, 0, 20], "heading": 0}, "route")"),
       "cutscene (the princess)", "stands over no platform"},
  };
  for (const Case& c : cases) {
    const std::vector<LevelProblem> problems = LevelValidator::ValidateText(c.text, "level_01.json");
    // A second problem would mean that the edit broke more than its rule, or that the clean level
    // is no longer clean.
    EXPECT_EQ(problems.size(), 1u) << Describe(problems);
    EXPECT_TRUE(Reports(problems, Severity::Warning, "level_01.json", c.object, c.rule))
        << Describe(problems);
    EXPECT_FALSE(LevelValidator::HasErrors(problems));
  }
}

namespace {

// The clean level built in the headless game, to be damaged before the scene checks run on it.
class LevelValidatorScene : public testsupport::LevelFixture {
 protected:
  // Serves both as the source of the scene and as the data CheckScene compares it with. The name
  // given here is the file that the problems are reported under.
  game::LevelData level = game::LevelFile::Parse(kClean, "clean.json");

  // The base sets up the screen, the layers and a build list of the test levels; that list is then
  // replaced by one holding just this level. No frame is run, so the checks see the scene as
  // built.
  void SetUp() override {
    LevelFixture::SetUp();
    engine.SetBuildList(game::LevelScene::BuildList({level}, data.Path()));
    Open(1);
  }
  // Looked up anew on each call, because reloading the scene between cases would leave a kept
  // reference dangling.
  static game::Enemy& FirstEnemy() {
    return *engine::GameObject::Find(game::LevelScene::kEnemyParent)
                ->GetTransform()
                .GetChild(0)
                ->GetGameObject()
                .GetComponent<game::Enemy>();
  }
  static game::ObjectPooler& Pooler() { return *game::ObjectPooler::Instance(); }
};

}  // namespace

// The baseline for the damage test below: an error found there comes from the damage and not from
// the clean level.
TEST_F(LevelValidatorScene, TheBuiltCleanLevelHasNoProblems) {
  const std::vector<LevelProblem> problems = LevelValidator::CheckScene(level);
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// Each case damages one thing in the built scene, while the level data stays intact.
TEST_F(LevelValidatorScene, EachBrokenRuleOfTheBuiltSceneIsAnErrorNamingTheObject) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string object, rule;
  } cases[] = {
      {"a camera the game finds by name is inactive",
       [] { engine::GameObject::Find("PrtCamera")->SetActive(false); }, "\"PrtCamera\"",
       "no active object of this name in the built scene; UiManager looks it up by name"},
      {"the main camera lost its tag",
       [] { engine::GameObject::FindWithTag("MainCamera")->SetTag("Untagged"); }, "main camera",
       "no active object tagged \"MainCamera\""},
      {"the route lost all but one waypoint",
       [] {
         // Detaching a child moves the later ones down, so index 1 is taken until one waypoint is
         // left: 4, 3, 2, 1.
         engine::Transform& route =
             engine::GameObject::Find(game::LevelScene::kWayPointParent)->GetTransform();
         while (route.ChildCount() > 1) route.GetChild(1)->SetParent(nullptr);
       },
       "WayPoints", "the route has 1 waypoints; it needs at least 2"},
      {"the enemies' parent is inactive",
       [] { engine::GameObject::Find(game::LevelScene::kEnemyParent)->SetActive(false); }, "Enemies",
       "missing from the built scene"},
      {"an enemy's floor is past the route", [] { FirstEnemy()._PositionIndex = 4; }, "enemies[0] (thug)",
       "its floor 4 is not below the route's waypoint count (4)"},
      {"an enemy's record has an id GameManager does not know",
       [] {
         // The record is held by shared pointer, so a copy is changed and other holders of the
         // original are not affected.
         auto record = std::make_shared<game::EnemyData>(*FirstEnemy().enemyData);
         // Five records have the indices 0 to 4, so 5 is the first id out of range.
         record->EnemyID = 5;
         FirstEnemy().enemyData = record;
       },
       "enemies[0] (thug)", "its EnemyData id 5 does not index GameManager._enemyData (5 records)"},
      {"a pool holds no copies", [] { Pooler().amount[3] = 0; },
       "ObjectPooler pool 3 (strong barrel explosion)", "holds no copies"},
      {"a pool has no template", [] { Pooler().objectTemplate[8] = nullptr; },
       "ObjectPooler pool 8 (head-shot effect)", "has no template"},
      {"a pool has no parent", [] { Pooler()._parents[5] = {}; }, "ObjectPooler pool 5 (hit emote)",
       "has no parent object"},
      {"the last pool is missing",
       [] {
         // All three lists are shortened together. Their lengths then agree at 14 and the missing
         // pool itself is reported; shortening one alone gives the length error of the last case.
         Pooler()._parents.pop_back();
         Pooler().objectTemplate.pop_back();
         Pooler().amount.pop_back();
       },
       "ObjectPooler pool 14 (tie-up effect)", "missing; the game uses pools 0 to 14"},
      {"the kill zone is off",
       [] { engine::GameObject::Find(game::LevelScene::kKillZone)->SetActive(false); }, "KillZone",
       "no active kill zone with a FallDetector"},
      {"the opening cutscene is off",
       [] { engine::GameObject::Find(game::CutsceneStages::kOpening)->SetActive(false); }, "FirstCutScene",
       "missing from the built scene; the level waits for its cutscene"},
      {"the pool lists differ in length", [] { Pooler().amount.pop_back(); }, "ObjectPooler",
       "its parents, templates and amounts must have one entry per pool (15, 15 and 14)"},
  };
  for (const Case& c : cases) {
    // Rebuilds the scene, so the damage of earlier cases does not add up.
    Open(1);
    c.damage();
    const std::vector<LevelProblem> problems = LevelValidator::CheckScene(level);
    // Looks for the expected error without counting, as one damage may break several rules.
    EXPECT_TRUE(Reports(problems, Severity::Error, "clean.json", c.object, c.rule)) << c.what << ":\n"
                                                                                    << Describe(problems);
  }
}

// Stricter than the validator itself, which lets a level with warnings pass.
TEST(LevelValidatorTest, EveryShippedLevelPassesWithoutAWarning) {
  const auto files = game::LevelFile::LevelFiles(testsupport::ShippedLevelDirectory());
  // Without this, an empty directory would skip the loop and pass the test.
  ASSERT_FALSE(files.empty());
  for (const auto& [number, file] : files) {
    const std::vector<LevelProblem> problems = LevelValidator::ValidateFile(file);
    EXPECT_TRUE(problems.empty()) << file << ":\n" << Describe(problems);
  }
}

// Walks the levels in order, carrying the enemy count and the boss size forward to compare with
// the next ones. Neither may fall, but both may stay equal.
TEST(LevelValidatorTest, TheShippedLevelsRiseInDifficultyAndTheFourthOfEachGroupEndsWithTheBoss) {
  const std::vector<game::LevelData> levels =
      game::LevelFile::LoadDirectory(testsupport::ShippedLevelDirectory());
  ASSERT_GE(levels.size(), 16u);
  EXPECT_EQ(levels.size() % 4, 0u) << "levels come in groups of four, the last of each a boss level";
  // Zero lets the first level and the first boss pass their comparison.
  size_t previousCount = 0;
  float previousBossSize = 0;
  for (const game::LevelData& level : levels) {
    std::set<int> floors;
    std::set<game::LevelEnemy::Kind> kinds;
    // With -1 as the boss's floor, a boss level without a boss cannot match its last floor by
    // chance.
    int armed = 0, bosses = 0, lastFloor = 0, bossFloor = -1;
    for (const game::LevelEnemy& e : level.enemies) {
      floors.insert(e.floor);
      kinds.insert(e.kind);
      armed += e.armed;
      lastFloor = std::max(lastFloor, e.floor);
      if (e.kind == game::LevelEnemy::Kind::Boss) {
        ++bosses;
        bossFloor = e.floor;
        EXPECT_GE(e.size, previousBossSize) << "no boss is lighter than the one before";
        previousBossSize = e.size;
      }
    }
    std::set<game::LevelProp::Kind> props;
    for (const game::LevelProp& p : level.props) props.insert(p.kind);
    SCOPED_TRACE(level.file);
    // Counts distinct floors with enemies on them, not the waypoints of the route.
    EXPECT_GE(floors.size(), 3u);
    EXPECT_LE(floors.size(), 6u);
    EXPECT_GE(level.enemies.size(), 4u);
    EXPECT_LE(level.enemies.size(), 20u) << "a phone runs this many ragdolls at once";
    EXPECT_GE(level.enemies.size(), previousCount) << "no level has fewer enemies than the one before";
    previousCount = level.enemies.size();
    EXPECT_GE(kinds.size(), 3u);
    EXPECT_GT(armed, 0);
    EXPECT_LT(armed, static_cast<int>(level.enemies.size())) << "some enemies, not all, are armed";
    using K = game::LevelProp::Kind;
    // Every level needs at least one of each of these seven kinds, not merely the set of levels as
    // a whole.
    for (K kind : {K::Barrel, K::ProBarrel, K::Box, K::Weight, K::Ball, K::Pole, K::SoundZone})
      EXPECT_TRUE(props.count(kind)) << "prop kind " << static_cast<int>(kind);
    EXPECT_TRUE(level.killZone.has_value());
    // Levels 4, 8, 12 and so on have exactly one boss; the others have none.
    if (level.level % 4 == 0) {
      EXPECT_EQ(bosses, 1);
      EXPECT_EQ(bossFloor, lastFloor) << "the boss waits on the last floor";
    } else {
      EXPECT_EQ(bosses, 0);
    }
  }
  // The comparison in the loop would accept bosses that are all of size 1. The variable now holds
  // the last boss's size, which must exceed that.
  EXPECT_GT(previousBossSize, 1.0f) << "the last boss is heavier than the first";
}

// Everything after --validate is read as a file name, so the option has to stand alone and first.
// The bad lines break this in three ways: an option before it, an option among the files, and a
// value joined with "=".
TEST(ValidateCommandTest, TheCommandLineTakesEveryArgumentAfterValidateAsAFile) {
  app::ParseResult all = app::ParseCommandLine({"--validate"});
  ASSERT_TRUE(all.Ok()) << all.error;
  EXPECT_TRUE(all.options.validate);
  // An empty list is valid; RunValidate then checks the shipped levels' directory.
  EXPECT_TRUE(all.options.validateFiles.empty());
  app::ParseResult two = app::ParseCommandLine({"--validate", "a.json", "levels/b.json"});
  ASSERT_TRUE(two.Ok()) << two.error;
  EXPECT_EQ(two.options.validateFiles, (std::vector<std::string>{"a.json", "levels/b.json"}));

  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  } bad[] = {
      {{"--level", "2", "--validate"}, "--validate cannot be combined with other options"},
      {{"--validate", "a.json", "--frames", "3"},
       "--validate takes only level files after it, not '--frames'"},
      {{"--validate=a.json"}, "--validate takes no value"},
  };
  for (const Case& c : bad) {
    app::ParseResult r = app::ParseCommandLine(c.args);
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
  EXPECT_NE(app::HelpText().find("--validate [FILE...]"), std::string::npos);
}

// Covers both ways of running: with no arguments the whole directory is checked, including that
// its numbering has no gap; with arguments only the named files are. A single error decides the
// exit code even when other files are fine.
TEST(ValidateCommandTest, ExitsZeroWhenNoFileHasAnErrorAndOneOtherwise) {
  TempDir dir;
  // Lifts the thug off the floor, which gives a warning and must therefore still exit with 0.
  const std::string warningOnly = Replaced("[1, 0, 16]", "[1, 1, 16]");
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;  // written into the directory
    std::vector<std::string> arguments;                      // "" : the directory as the shipped one
    int exitCode;
    std::vector<std::string> lines;  // each must be printed
  } cases[] = {
      {{{"level_01.json", LevelText(1)}, {"level_02.json", LevelText(2)}},
       {},
       0,
       {"ok: " + (dir.Path() / "level_01.json").string(), "ok: " + (dir.Path() / "level_02.json").string()}},
      {{{"level_01.json", LevelText(1)}, {"level_02.json", "{"}},
       {},
       1,
       {"ok: " + (dir.Path() / "level_01.json").string(), "error: level_02.json: (file): not valid JSON"}},
      {{{"level_01.json", LevelText(1)}, {"level_03.json", LevelText(3)}},
       {},
       1,
       {"error: level_03.json: (file): levels must be numbered 1, 2, ... without a gap"}},
      {{}, {}, 1, {"holds no level files"}},
      {{{"draft.json", warningOnly}},
       {"draft.json"},
       0,
       {"warning: draft.json: enemies[0] (thug): its feet are 1.00 above", "ok: "}},
      {{{"draft.json", LevelText(1)}},
       {"draft.json", "missing.json"},
       1,
       {"error: missing.json: (file): cannot be read"}},
      {{{"level_01.json", LevelText(1)}}, {"."}, 1, {"is a directory; give level files"}},
      {{{"level_02.json", LevelText(1)}},
       {"level_02.json"},
       1,
       {"error: level_02.json: level: the file of level 2 says level 1"}},
  };
  for (const Case& c : cases) {
    // Empties the directory first. A level_02.json left by an earlier case would fill the gap that
    // the third case needs, and the fourth needs no files at all.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) std::filesystem::remove(entry);
    std::vector<std::string> arguments;
    for (const auto& [name, text] : c.files) dir.Write(name, text);
    // Names become full paths here; "." becomes the directory itself, which has to be refused, and
    // missing.json is named without being written.
    for (const std::string& name : c.arguments) arguments.push_back((dir.Path() / name).string());
    std::ostringstream out;
    // The last argument stands in for the shipped levels' directory and matters to the cases
    // without arguments.
    EXPECT_EQ(app::RunValidate(arguments, out, dir.Path()), c.exitCode) << out.str();
    for (const std::string& line : c.lines)
      EXPECT_NE(out.str().find(line), std::string::npos) << "wanted: " << line << "\ngot:\n" << out.str();
  }
}

// Limits are checked before any scene is built, and checking goes on after the first violation, so
// one run names them all.
TEST(LevelValidatorTest, NamesEveryViolationOfTheLimitsAndBuildsNothingOutsideThem) {
  // Must repeat the clean level's enemy exactly, as it is also the fragment searched for.
  const std::string enemy = R"({"kind": "thug", "position": [1, 0, 16], "floor": 1})";
  // Gives three enemies: 0 and 1 are the same thug on the same spot, and 2 is a heavy a million
  // units away.
  const std::string text =
      Replaced(enemy, enemy + ", " + enemy + R"(, {"kind": "heavy", "position": [1e6, 0, 16], "floor": 1})");
  const std::vector<LevelProblem> problems =
      LevelValidator::ValidateText(Replaced("[12, 1, 60]", "[12, 0.001, 60]"), "level_01.json");
  EXPECT_TRUE(
      Reports(problems, Severity::Error, "level_01.json", "environment.platforms[0].size", "sizes run from"))
      << Describe(problems);
  const std::vector<LevelProblem> more = LevelValidator::ValidateText(text, "level_01.json");
  EXPECT_TRUE(
      Reports(more, Severity::Error, "level_01.json", "enemies[1] (thug)", "overlaps enemies[0] (thug)"))
      << Describe(more);
  EXPECT_TRUE(
      Reports(more, Severity::Error, "level_01.json", "enemies[2] (heavy).position", "outside the arena"))
      << Describe(more);
  // The heavy also stands over no platform. That warning would make three problems if the later
  // checks ran.
  EXPECT_EQ(more.size(), 2u) << "no scene checks on a level outside the limits\n" << Describe(more);
}

// Runs the built program as a separate process, so the real exit codes are tested: 1 for a level
// with an error, 2 for a command line it refuses.
TEST(ValidateCommandTest, TheExecutableValidatesAndRefusesABadCommandLine) {
  TempDir dir;
  const std::filesystem::path bad = dir.Write("bad.json", Replaced("\"thug\"", "\"ogre\""));
  auto run = [](const std::string& args, std::string& output) {
    // The error stream is merged into the output, so a message is found whichever stream it was
    // written to.
    FILE* p = popen((std::string(KNOTSHOT_BINARY) + " " + args + " 2>&1").c_str(), "r");
    // The buffer is not null-terminated, so exactly the bytes read are appended, until a read
    // returns 0 at the end of the output.
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    const int status = pclose(p);
    // A process ended by a signal has no exit code; -1 matches neither expected value.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string output;
  EXPECT_EQ(run("--validate " + bad.string(), output), 1);
  EXPECT_NE(output.find("error: bad.json: enemies[0].kind: expected one of"), std::string::npos) << output;
  // The lambda appends, so the first run's text has to go before the second.
  output.clear();
  EXPECT_EQ(run("--validate " + bad.string() + " --mute", output), 2);
  EXPECT_NE(output.find("--validate takes only level files after it"), std::string::npos) << output;
}
