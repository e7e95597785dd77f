#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameStartup.h"
#include "content/levels/LevelFile.h"
#include "tests/support/EngineFixture.h"

using game::LevelFile;
using game::LevelFileError;

namespace {

const char* kGood = R"({"format": 1, "level": 3, "camera": {"position": [0, 7, -10], "rotation": [22, 0, 0]},
  "environment": {"platforms": [{"position": [0, -0.5, 6], "size": [8, 1, 14], "color": "#f2e3c6"}]},
  "route": [[0, 0, 0], [0, 0, 10]]})";

std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = kGood;
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

std::string ErrorOf(const std::string& text) {
  try {
    LevelFile::Parse(text, "level_03.json");
  } catch (const LevelFileError& e) {
    return e.what();
  }
  return "";
}

class TempLevels {
 public:
  TempLevels()
      : dir_(std::filesystem::temp_directory_path() / ("knotshot-levels-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TempLevels() { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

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
  EXPECT_FALSE(level.killZone.has_value());
}

TEST(LevelFileTest, ABadFileIsRefusedNamingTheFileTheFieldAndTheReason) {
  struct Case {
    std::string text;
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
  };
  for (const Case& c : cases) {
    std::string error = ErrorOf(c.text);
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
  }
}

TEST(LevelFileTest, ADirectoryMustNumberItsLevelsWithoutAGap) {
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
    TempLevels dir;
    for (const auto& [name, text] : c.files) dir.Write(name, text);
    if (c.message.empty()) {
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
  EXPECT_TRUE(LevelFile::LoadDirectory("/nonexistent/levels").empty());
}

TEST(LevelFileTest, StartUpRefusesABadLevelAndLoadsNothing) {
  TempLevels dir;
  dir.Write("level_01.json", Level(1));
  dir.Write("level_02.json", Replaced("\"route\"", "\"rout\""));
  engine::Engine engine;
  engine.LoadSceneNow(engine::SceneDefinition{"Before", {}});
  std::string error = app::StartGame(engine, {dir.Path(), dir.Path()});
  EXPECT_NE(error.find("level_02.json: rout: unknown field"), std::string::npos) << error;
  EXPECT_EQ(engine.SceneCountInBuild(), 0);
  EXPECT_EQ(engine.ActiveScene().Name(), "Before");
}
