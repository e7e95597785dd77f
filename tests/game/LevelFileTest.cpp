/*
 * Checks the reading of level files and what is built from them. Much of it takes one good level
 * text, replaces a fragment and compares the parsed data or the error message with what is
 * expected. Further tests put files into a temporary directory to try loading single files, whole
 * directories and the game's start. The last fixture builds scenes from parsed levels and compares
 * the enemies found there with their entries.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/GameStartup.h"
#include "content/levels/LevelFile.h"
#include "content/prefabs/EnemyPrefab.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/BossActions.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/EnemyRandomWeapon.h"
#include "game/flow/GameManager.h"
#include "tests/game/LevelFixture.h"

using game::LevelFile;
using game::LevelFileError;

namespace {

// The route has two waypoints, so 0 and 1 are the floors an enemy may name. The tests look for
// fragments of this text letter by letter, so a change of spacing or order here must be made in
// their fragments too.
const char* kGood = R"({"format": 1, "level": 3, "camera": {"position": [0, 7, -10], "rotation": [22, 0, 0]},
  "environment": {"platforms": [{"position": [0, -0.5, 6], "size": [8, 1, 14], "color": "#f2e3c6"}]},
  "route": [[0, 0, 0], [0, 0, 10]],
  "enemies": [{"kind": "thug", "position": [1, 0, 8], "floor": 1}]})";

// Changes the first occurrence in a fresh copy of the good text. A fragment that isn't found fails
// the test and is named, so a case can't pass by quietly testing the unchanged level.
std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = kGood;
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// Gives the message of the refusal, or an empty string when the text is accepted. Just
// LevelFileError is caught, so any other exception leaves the helper and fails the test. The name
// carries the number 3 because the loader compares it with the level field.
std::string ErrorOf(const std::string& text) {
  try {
    LevelFile::Parse(text, "level_03.json");
  } catch (const LevelFileError& e) {
    return e.what();
  }
  return "";
}

// A directory that exists as long as the object does. Its name depends on the process alone, so
// two objects alive at once in one process would share it and the second would empty it.
class TempLevels {
 public:
  TempLevels()
      : dir_(std::filesystem::temp_directory_path() / ("knotshot-levels-" + std::to_string(::getpid()))) {
    // Clears what an earlier run with the same process id may have left, so the loader sees just
    // the files of this test.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TempLevels() { std::filesystem::remove_all(dir_); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a loader opens the file.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The good level under another number; it loads from a directory when the number in the file name
// agrees.
std::string Level(int n) {
  return Replaced("\"level\": 3", "\"level\": " + std::to_string(n));
}

}  // namespace

TEST(LevelFileTest, ReadsEveryPartOfALevel) {
  game::LevelData level = LevelFile::Parse(kGood, "level_03.json");
  EXPECT_EQ(level.level, 3);
  ASSERT_EQ(level.platforms.size(), 1u);
  EXPECT_EQ(level.platforms[0].size, (engine::Vec3{8, 1, 14}));
  EXPECT_EQ(level.platforms[0].color, engine::Color::FromHex(0xf2e3c6));
  EXPECT_EQ(level.route.size(), 2u);
  EXPECT_EQ(level.camera.rotation, (engine::Vec3{22, 0, 0}));
  // A part the file leaves out stays empty instead of getting a default zone.
  EXPECT_FALSE(level.killZone.has_value());
}

TEST(LevelFileTest, ReadsEachEnemyKindWithItsPlaceFloorAndWeapons) {
  struct Case {
    const char* kind;
    game::LevelEnemy::Kind expected;
  } cases[] = {{"thug", game::LevelEnemy::Kind::Thug},
               {"heavy", game::LevelEnemy::Kind::Heavy},
               {"skeleton", game::LevelEnemy::Kind::Skeleton},
               {"shouter", game::LevelEnemy::Kind::Shouter},
               {"boss", game::LevelEnemy::Kind::Boss}};
  for (const Case& c : cases) {
    // Each kind is tried with two entries. The first has just the required fields and so shows the
    // defaults; the second sets the optional ones as well. They stand about three units apart and
    // use floors 1 and 0, so neither the overlap check nor the floor range refuses them.
    const std::string entry =
        std::string("{\"kind\": \"") + c.kind + "\", \"position\": [1, 0, 8], \"floor\": 1}";
    const std::string text = Replaced("{\"kind\": \"thug\", \"position\": [1, 0, 8], \"floor\": 1}",
                                      entry + ", {\"kind\": \"" + c.kind +
                                          "\", \"position\": [-2, 0.5, 9], \"floor\": 0, \"armed\": false, "
                                          "\"pursuitDelay\": 7.5}");
    const game::LevelData level = LevelFile::Parse(text, "level_03.json");
    ASSERT_EQ(level.enemies.size(), 2u) << c.kind;
    EXPECT_EQ(level.enemies[0].kind, c.expected) << c.kind;
    // Turning the kind back into its name must give the word the file used.
    EXPECT_STREQ(game::LevelEnemy::KindName(level.enemies[0].kind), c.kind);
    EXPECT_EQ(level.enemies[0].position, (engine::Vec3{1, 0, 8}));
    EXPECT_EQ(level.enemies[0].floor, 1);
    EXPECT_TRUE(level.enemies[0].armed) << "armed unless the file says otherwise";
    EXPECT_EQ(level.enemies[1].position, (engine::Vec3{-2, 0.5, 9}));
    EXPECT_EQ(level.enemies[1].floor, 0);
    EXPECT_FALSE(level.enemies[1].armed);
    EXPECT_EQ(level.enemies[0].pursuitDelay, 0) << "sets off at once unless the file says otherwise";
    EXPECT_EQ(level.enemies[1].pursuitDelay, 7.5f);
  }
  // The whole list is swapped for an empty list of props, because simply cutting it out would
  // leave a comma before the closing brace. A level without enemies is valid.
  const std::string enemies = R"("enemies": [{"kind": "thug", "position": [1, 0, 8], "floor": 1}])";
  EXPECT_TRUE(LevelFile::Parse(Replaced(enemies, R"("props": [])"), "level_03.json").enemies.empty());
}

TEST(LevelFileTest, ACutscenePlaceIsOptional) {
  EXPECT_FALSE(LevelFile::Parse(kGood, "level_03.json").cutscene.has_value());
  // The place is added right after the level number; the heading may be negative.
  const game::LevelData placed = LevelFile::Parse(
      Replaced("\"level\": 3", R"("level": 3, "cutscene": {"position": [1, 0, 12], "heading": -90})"),
      "level_03.json");
  ASSERT_TRUE(placed.cutscene.has_value());
  EXPECT_EQ(placed.cutscene->position, (engine::Vec3{1, 0, 12}));
  EXPECT_FLOAT_EQ(placed.cutscene->heading, -90);
}

TEST(LevelFileTest, ABadFileIsRefusedNamingTheFileTheFieldAndTheReason) {
  // Each row spoils the good text in one way. Unknown fields are refused and not skipped, so a
  // misspelt "enemeis" can't silently yield a level without enemies. Number sizes are tried in
  // steps: 1e400 doesn't fit a double and fails as JSON, while 1e300 fits a double but not a float
  // and is refused at its field. 18446744073709551615 is the largest unsigned 64-bit value and
  // must be reported as it is, not wrapped to a small or negative level.
  struct Case {
    // Where a row adds an object, it is placed to break one rule: the heavy at (1.3, 0, 8.1) is
    // about 0.32 units from the thug at (1, 0, 8), so the two overlap. Floor 2 is refused although
    // it is a small number, since this route ends at waypoint 1.
    std::string text;
    // A part of the expected message, in the form file, field, reason. Some rows leave out the
    // beginning or the end.
    std::string message;
  } cases[] = {
      {"{\"format\": 1,", "level_03.json: (file): not valid JSON"},
      {Replaced("\"format\": 1", "\"format\": 2"), "level_03.json: format: this game reads format 1"},
      {Replaced("\"level\": 3, ", ""), "level_03.json: level: missing"},
      {Replaced("\"level\": 3", "\"level\": \"3\""), "level_03.json: level: expected a whole number"},
      {Replaced("\"level\": 3", "\"level\": 0"), "level_03.json: level: must be"},
      {Replaced("\"level\": 3", "\"level\": 3, \"enemeis\": []"), "level_03.json: enemeis: unknown field"},
      {Replaced("[8, 1, 14]", "[8, -1, 14]"),
       "level_03.json: environment.platforms[0].size: every size must be"},
      {Replaced("[0, -0.5, 6]", "[0, 6]"), "environment.platforms[0].position: expected 3 numbers"},
      {Replaced("\"#f2e3c6\"", "\"beige\""), "environment.platforms[0].color: expected a colour"},
      {Replaced(", [0, 0, 10]", ""), "level_03.json: route: needs at least 2 entries"},
      {Replaced("[0, 0, 10]", "[0, 0, \"x\"]"), "level_03.json: route[1]: expected 3 numbers"},
      {Replaced("\"platforms\"", "\"platfroms\""), "environment.platfroms: unknown field"},
      {Replaced("\"thug\"", "\"ogre\""),
       "level_03.json: enemies[0].kind: expected one of thug, heavy, skeleton, shouter, boss"},
      {Replaced("\"kind\": \"thug\", ", ""), "level_03.json: enemies[0].kind: missing"},
      {Replaced("\"position\": [1, 0, 8], ", ""), "level_03.json: enemies[0].position: missing"},
      {Replaced("\"floor\": 1", "\"floor\": \"1\""),
       "level_03.json: enemies[0].floor: expected a whole number"},
      {Replaced("\"floor\": 1", "\"floor\": 1.5"),
       "level_03.json: enemies[0].floor: expected a whole number"},
      {Replaced("\"floor\": 1", "\"floor\": -1"), "level_03.json: enemies[0].floor: must be from 0"},
      {Replaced("\"floor\": 1", "\"floor\": 2"),
       "level_03.json: enemies[0].floor: must be a waypoint of the route, 0 to 1, got 2"},
      {Replaced("\"floor\": 1", "\"floor\": 1, \"armed\": 1"),
       "level_03.json: enemies[0].armed: expected true or false"},
      {Replaced("\"floor\": 1", "\"floor\": 1, \"pursuitDelay\": -1"),
       "level_03.json: enemies[0].pursuitDelay: must be"},
      {Replaced("\"floor\": 1", "\"floor\": 1, \"size\": 2"),
       "level_03.json: enemies[0].size: must be from 0.8"},
      {Replaced("\"floor\": 1", "\"floor\": 1, \"size\": \"big\""),
       "level_03.json: enemies[0].size: expected a number"},
      {Replaced("\"floor\": 1", "\"floor\": 1, \"facing\": 0"),
       "level_03.json: enemies[0].facing: unknown field"},
      {Replaced(R"([{"kind": "thug", "position": [1, 0, 8], "floor": 1}])", "{}"),
       "level_03.json: enemies: expected a list"},
      // Numbers no double holds are refused, not thrown past the loader.
      {Replaced("[1, 0, 8]", "[1e400, 0, 8]"), "level_03.json: (file): not valid JSON"},
      {Replaced("[1, 0, 8]", "[-1e400, 0, 8]"), "level_03.json: (file): not valid JSON"},
      {Replaced("[1, 0, 8]", "[" + std::string(5000, '9') + ", 0, 8]"),
       "level_03.json: (file): not valid JSON"},
      {Replaced("[1, 0, 8]", "[1e300, 0, 8]"),
       "enemies[0].position: a number too large for the game, got 1e+300"},
      {Replaced("\"level\": 3", "\"level\": 18446744073709551615"),
       "level: must be from 1 to 100000, got 18446744073709551615"},
      {Replaced("[0, 0, 10]", std::string(10000, '[') + std::string(10000, ']')),
       "route[1]: expected 3 numbers"},
      {std::string(100000, '[') + std::string(100000, ']'), "(top level): expected an object"},
      {Replaced("\"level\": 3", "\"level\": 3, \"" + std::string(100000, 'x') + "\": 1"),
       "xxx...: unknown field"},
      // The level keeps the bounds the game can run.
      {Replaced("\"level\": 3", "\"level\": 4"), "level_03.json: level: the file of level 3 says level 4"},
      {Replaced("[0, 0, 10]", "[0, 0, 1001]"), "level_03.json: route[1]: lies outside the arena (1001 on z)"},
      {Replaced("[8, 1, 14]", "[8, 1, 1e5]"), "environment.platforms[0].size: has a size of 100000 on z"},
      {Replaced("[22, 0, 0]", "[22, 720, 0]"), "camera.rotation: has a rotation of 720 degrees on y"},
      {Replaced("\"floor\": 1}",
                "\"floor\": 1}, {\"kind\": \"heavy\", \"position\": [1.3, 0, 8.1], \"floor\": 1}"),
       "level_03.json: enemies[1] (heavy): overlaps enemies[0] (thug) at the start"},
      {Replaced("\"route\"", "\"props\": [{\"kind\": \"barrel\", \"position\": [1, 0.5, 8]}], \"route\""),
       "level_03.json: enemies[0] (thug): overlaps props[0] at the start"},
      {Replaced("\"level\": 3", R"("level": 3, "cutscene": {"position": [0, 0, 12]})"),
       "level_03.json: cutscene.heading: missing"},
      {Replaced("\"level\": 3", R"("level": 3, "cutscene": {"position": [0, 0, 12], "heading": 400})"),
       "level_03.json: cutscene.heading: must be from -360"},
      {Replaced("\"level\": 3",
                R"("level": 3, "cutscene": {"position": [0, 0, 12], "heading": 0, "boss": 1})"),
       "level_03.json: cutscene.boss: unknown field"},
  };
  for (const Case& c : cases) {
    // An accepted text gives an empty error, in which no wanted message is found, so a bad file
    // that loads fails here too.
    std::string error = ErrorOf(c.text);
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
    // Matters for the rows with a field name of 100000 letters or thousands of digits and
    // brackets: the message must shorten what it quotes.
    EXPECT_LT(error.size(), 300u) << "a message quotes little of the file: " << error.substr(0, 400);
  }
}

TEST(LevelFileTest, ObjectsThatOnlyTouchAndSoundZonesPass) {
  // The boxes are centred at heights 0.5 and 1.5, so one rests on the other and they share a face
  // without overlapping. The sound zone surrounds the thug at (1, 0, 8) and must pass, since it is
  // no solid object. The text ends with the "route" key because that key is the fragment being
  // replaced.
  const std::string props =
      R"("props": [{"kind": "box", "position": [-3, 0.5, 8]}, {"kind": "box", "position": [-3, 1.5, 8]},
      {"kind": "soundZone", "position": [1, 1, 8], "size": [4, 3, 4]}], "route")";
  EXPECT_EQ(LevelFile::Parse(Replaced("\"route\"", props), "level_03.json").props.size(), 3u);
}

TEST(LevelFileTest, ALevelFarOverACountIsNamedForTheCountAlone) {
  // The 200 thugs stand on one spot, so a check of pairs would find 199 * 200 / 2 = 19900
  // overlaps. The count has to be judged first and must end the checking.
  std::string enemies;
  for (int k = 0; k < 200; ++k)
    enemies += std::string(k ? ", " : "") + R"({"kind": "thug", "position": [1, 0, 8], "floor": 1})";
  const std::string error =
      ErrorOf(Replaced(R"({"kind": "thug", "position": [1, 0, 8], "floor": 1})", enemies));
  EXPECT_NE(error.find("level_03.json: enemies: has 200 enemies; a level may have at most 20"),
            std::string::npos)
      << error;
  EXPECT_EQ(error.find("more"), std::string::npos) << "no overlap checks on 200 enemies: " << error;
}

TEST(LevelFileTest, OnlyARegularFileIsRead) {
  TempLevels dir;
  const std::filesystem::path fifo = dir.Path() / "level_01.json";
  // Opening a FIFO to read normally waits for a writer, and none comes here. The kind of file has
  // to be found out before it is opened, or this test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // The link leads to a device that delivers zeros without end, so reading to the end of the file
  // would not finish. The message speaks of the device, which shows that the link is followed when
  // the kind is checked.
  std::filesystem::create_symlink("/dev/zero", dir.Path() / "level_02.json");
  // The FIFO has two rows so that both the file name and the reason are looked for in its message.
  struct Case {
    std::filesystem::path path;
    const char* message;
  } cases[] = {{fifo, "level_01.json: (file): cannot be read"},
               {fifo, "it is a FIFO, not a regular file"},
               {dir.Path() / "level_02.json", "it is a character device, not a regular file"},
               {dir.Path(), "it is a directory"}};
  for (const Case& c : cases) {
    try {
      LevelFile::Load(c.path);
      ADD_FAILURE() << "loaded " << c.path;
    } catch (const LevelFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // The same directory through the game's start: the refusal must come back as a result with a
  // failure kind and a text, not as an exception.
  engine::Engine engine;
  const app::GameStartupResult started = app::StartGame(engine, {dir.Path(), dir.Path()});
  EXPECT_EQ(started.failure, app::GameStartupResult::Failure::BadLevelFile);
  EXPECT_NE(started.error.find("it is a FIFO"), std::string::npos) << started.error;
}

TEST(LevelFileTest, ADirectoryMustNumberItsLevelsWithoutAGap) {
  // The rows cover a good set beside a file that is no level, a gap after level 1, a name and
  // content that disagree, and two spellings, level_01 and level_1, of one number.
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;  // empty: loads
  } cases[] = {
      {{{"level_01.json", Level(1)}, {"level_02.json", Level(2)}, {"notes.txt", "x"}}, ""},
      {{{"level_01.json", Level(1)}, {"level_03.json", Level(3)}},
       "level_03.json: (file): levels must be numbered"},
      {{{"level_01.json", Level(2)}}, "level_01.json: level: the file of level 1 says level 2"},
      {{{"level_01.json", Level(1)}, {"level_1.json", Level(1)}}, "has two files"},
  };
  for (const Case& c : cases) {
    // Made inside the loop so that each row starts with an empty directory and the files of the
    // row before are gone.
    TempLevels dir;
    for (const auto& [name, text] : c.files) dir.Write(name, text);
    if (c.message.empty()) {
      // Three files were written and two are levels; notes.txt is passed over without an error.
      EXPECT_EQ(LevelFile::LoadDirectory(dir.Path()).size(), 2u);
      continue;
    }
    try {
      LevelFile::LoadDirectory(dir.Path());
      ADD_FAILURE() << "loaded, wanted: " << c.message;
    } catch (const LevelFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A directory that doesn't exist counts as one without levels and isn't an error.
  EXPECT_TRUE(LevelFile::LoadDirectory("/nonexistent/levels").empty());
}

TEST(LevelFileTest, StartUpRefusesABadLevelAndLoadsNothing) {
  TempLevels dir;
  dir.Write("level_01.json", Level(1));
  // This text still says level 3 under the name of level 2, but the expectation looks just for the
  // unknown field.
  dir.Write("level_02.json", Replaced("\"route\"", "\"rout\""));
  engine::Engine engine;
  // A scene loaded beforehand makes it visible whether the failed start changed anything.
  engine.LoadSceneNow(engine::SceneDefinition{"Before", {}});
  std::string error = app::StartGame(engine, {dir.Path(), dir.Path()}).error;
  EXPECT_NE(error.find("level_02.json: rout: unknown field"), std::string::npos) << error;
  // The first level is good, yet it isn't registered either: one bad file keeps the whole set out.
  EXPECT_EQ(engine.SceneCountInBuild(), 0);
  EXPECT_EQ(engine.ActiveScene().Name(), "Before");
}

namespace {

// A level with one enemy of each kind, built by LevelScene in the headless game.
class LevelSceneEnemies : public testsupport::LevelFixture {
 protected:
  // The route has five waypoints, so floors 1 to 3 are valid. The two bosses differ in place and
  // size alone, which lets the size factor be checked apart from the kind. One enemy, the
  // skeleton, is unarmed.
  void SetUp() override {
    LevelFixture::SetUp();
    const game::LevelData level = LevelFile::Parse(R"({"format": 1, "level": 1,
      "camera": {"position": [0, 7, -10], "rotation": [22, 0, 0]},
      "environment": {"platforms": [{"position": [0, -0.5, 10], "size": [20, 1, 30]}]},
      "route": [[0, 0, 0], [0, 0, 4], [0, 0, 12], [0, 0, 20], [0, 0, 22]],
      "enemies": [{"kind": "thug", "position": [-4, 0, 10], "floor": 1},
                  {"kind": "heavy", "position": [-2, 0, 11], "floor": 1},
                  {"kind": "skeleton", "position": [0, 0, 12], "floor": 2, "armed": false},
                  {"kind": "shouter", "position": [2, 0, 13], "floor": 2},
                  {"kind": "boss", "position": [4, 0, 18], "floor": 3},
                  {"kind": "boss", "position": [-4, 0, 18], "floor": 3, "size": 1.2}]})",
                                                   "kinds.json");
    engine.SetBuildList(game::LevelScene::BuildList({level}, data.Path()));
    Open(1);
  }
  // The children keep the order of the file, so k is also the index of the entry.
  static engine::GameObject& EnemyAt(int k) {
    return engine::GameObject::Find(game::LevelScene::kEnemyParent)
        ->GetTransform()
        .GetChild(k)
        ->GetGameObject();
  }
  // Adds up the masses of the body parts, which are the first children of an enemy, in the order
  // of the part numbers.
  static float Mass(int k) {
    float total = 0;
    for (int part = 0; part < game::EnemyBody::kPartCount; ++part)
      total +=
          EnemyAt(k).GetTransform().GetChild(part)->GetGameObject().GetComponent<engine::Rigidbody>()->Mass();
    return total;
  }
  // Measured relative to the enemy, so where it stands in the level doesn't matter.
  static float BodyHeight(int k) {
    return EnemyAt(k).GetTransform().GetChild(game::EnemyBody::kBody)->LocalPosition().y;
  }
};

}  // namespace

TEST_F(LevelSceneEnemies, EachEntryBecomesAnEnemyOfItsKindInFileOrderUnderTheEnemies) {
  using game::EnemyKind;
  struct Expected {
    int enemyId;
    EnemyKind look;
    engine::Vec3 feet;
    int floor;
    bool armed;
    // Rows that leave the size out get 1, as the file entries do; the last boss has 1.2.
    float size = 1;
  } expected[] = {{game::EnemyData::kThug, EnemyKind::Grunt, {-4, 0, 10}, 1, true},
                  {game::EnemyData::kHeavy, EnemyKind::Heavy, {-2, 0, 11}, 1, true},
                  {game::EnemyData::kSkeleton, EnemyKind::Skeleton, {0, 0, 12}, 2, false},
                  {game::EnemyData::kShouter, EnemyKind::Grunt, {2, 0, 13}, 2, true},
                  {game::EnemyData::kBoss, EnemyKind::Boss, {4, 0, 18}, 3, true},
                  {game::EnemyData::kBoss, EnemyKind::Boss, {-4, 0, 18}, 3, true, 1.2f}};
  ASSERT_EQ(engine::GameObject::Find(game::LevelScene::kEnemyParent)->GetTransform().ChildCount(), 6);
  for (int k = 0; k < 6; ++k) {
    const Expected& e = expected[k];
    engine::GameObject& object = EnemyAt(k);
    const auto* enemy = object.GetComponent<game::Enemy>();
    ASSERT_NE(enemy, nullptr) << k;
    EXPECT_EQ(enemy->enemyData->EnemyID, e.enemyId) << k;
    EXPECT_EQ(enemy->_PositionIndex, e.floor) << k;
    EXPECT_EQ(enemy->Skeleton, e.look == EnemyKind::Skeleton) << k;
    EXPECT_EQ(object.GetComponent<game::BossActions>() != nullptr, e.look == EnemyKind::Boss) << k;
    // Heights are compared with enemy 0, a thug of size 1 with the grunt look. Row 0 compares it
    // with itself, so the grunt's scale has to be 1 for the ratios to hold.
    EXPECT_NEAR(BodyHeight(k) / BodyHeight(0), game::EnemyPrefab::Scale(e.look) * e.size, 1e-4f)
        << k << ": its look";
    const float scale = game::EnemyPrefab::Scale(e.look) * e.size;
    // Length grows with the scale and mass with its cube: the boss of size 1.2 must weigh 1.2 *
    // 1.2 * 1.2 = 1.728 times as much as the other boss.
    EXPECT_NEAR(Mass(k) / Mass(0), scale * scale * scale, 1e-3f) << k << ": mass grows with the volume";
    EXPECT_LT(engine::Vec3::Distance(object.GetTransform().Position(), e.feet), 1e-4f) << k;
    EXPECT_LT(engine::Vec3::Distance(object.GetTransform().Forward(), {0, 0, -1}), 1e-4f)
        << k << ": faces the player coming along +Z";
    // The first child of the right hand carries this component on unarmed enemies too. Being
    // unarmed shows in the empty weapon reference, not in a missing component.
    const auto* weapon = object.GetTransform()
                             .GetChild(game::EnemyBody::kRightHand)
                             ->GetChild(0)
                             ->GetGameObject()
                             .GetComponent<game::EnemyRandomWeapon>();
    ASSERT_NE(weapon, nullptr) << k;
    EXPECT_EQ(static_cast<bool>(weapon->weapon), e.armed) << k;
  }
}

TEST_F(LevelSceneEnemies, AnEnemyFallingOffTheLevelIsCountedDownByTheKillZone) {
  // The platform is 10 wide around x 0 and so ends at x 5. The thug at x 0 stands on it, while the
  // one at x 12 has nothing beneath it but the kill zone, whose top lies at y -7.
  const game::LevelData level = LevelFile::Parse(R"({"format": 1, "level": 1,
    "camera": {"position": [0, 7, -10], "rotation": [22, 0, 0]},
    "environment": {"platforms": [{"position": [0, -0.5, 10], "size": [10, 1, 30]}],
                    "killZone": {"position": [0, -8, 10], "size": [200, 2, 200]}},
    "route": [[0, 0, 0], [0, 0, 4], [0, 0, 20], [0, 0, 22]],
    "enemies": [{"kind": "thug", "position": [0, 0, 12], "floor": 1},
                {"kind": "thug", "position": [12, 0, 12], "floor": 1}]})",
                                                 "fall.json");
  // Takes the place of the list from SetUp, and opening level 1 again builds this level instead of
  // the one with six enemies.
  engine.SetBuildList(game::LevelScene::BuildList({level}, data.Path()));
  Open(1);
  // Leaves time for the fall into the zone and for the death to be counted after it.
  Seconds(4);
  EXPECT_EQ(game::GameManager::instance->EnemyDown, 1)
      << "the enemy standing over nothing fell in and is down";
  EXPECT_FALSE(EnemyAt(0).GetComponent<game::Enemy>()->dead) << "the one on the platform stands";
  EXPECT_TRUE(EnemyAt(1).GetComponent<game::Enemy>()->dead);
}
