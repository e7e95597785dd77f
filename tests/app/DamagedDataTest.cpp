/*
 * Runs the real program once for each kind of damage to its profile file. Each case prepares a
 * fresh data directory, starts a short headless game on it and expects a normal exit, a message
 * naming the problem, and level 1 in the profile read back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/save/SaveStore.h"
#include "game/flow/SaveOrLoadManager.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

struct Damage {
  // Also becomes the end of the test's name, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  std::function<void(const fs::path& dataDir)> make;
  const char* said;  // on stderr
};

// GoogleTest finds this by overload and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const Damage& d, std::ostream* out) {
  *out << d.name;
}

void Write(const fs::path& path, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // game starts.
  std::ofstream(path, std::ios::binary) << text;
}

// Wraps one JSON value as the stored player id, so a case can damage that value alone and keep the
// rest of the file well formed.
std::string Profile(const std::string& value) {
  return R"({"format":"knotshot-save","version":1,"values":{"profile.kx?tag=kxZantrowPlayerID":)" + value +
         "}}";
}

class DamagedDataTest : public ::testing::TestWithParam<Damage> {};

// The game, with the damage in its data directory, still starts, plays and stores the level at quit.
TEST_P(DamagedDataTest, TheGameSaysSoAndPlaysOn) {
  testsupport::TempDataDir data;
  engine::SetDefaultSaveStore(nullptr);
  GetParam().make(data.Path());
  // A hang comes back as a failed run, not as a test that never ends.
  const std::string command = "SDL_AUDIODRIVER=dummy timeout 120 " + std::string(KNOTSHOT_BINARY) +
                              " --headless --frames 30 --mute --data-dir " + data.Path().string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  // A crash by signal stops here. A hang passes this check, but timeout then exits with 124 and
  // fails the next one.
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find(GetParam().said), std::string::npos) << output;
  // Echoing the 5000 digits or the 200000 brackets in full would break this limit.
  EXPECT_LT(output.size(), 4000u) << "messages quote little of a damaged file";
  // Opened after the program has ended, so it sees what was really written to disk.
  const engine::SaveStore profile(data.ProfilePath());
  EXPECT_EQ(profile.LoadInt(game::SaveOrLoadManager::Key(game::SaveOrLoadManager::LevelTag)), 1);
}

// 1e400 is sound JSON syntax but beyond a double's range of about 1.8e308. The FIFO and the link
// to /dev/zero stand for files that must be recognised before reading: one would block waiting for
// a writer, the other would never end.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedDataTest,
    ::testing::Values(
        Damage{
            "NumberTooLargeForADouble",
            [](const fs::path& d) { Write(d / "profile.json", Profile(R"({"type":"int","value":1e400})")); },
            "not valid JSON"},
        Damage{"FiveThousandDigits",
               [](const fs::path& d) {
                 Write(d / "profile.json",
                       Profile(R"({"type":"int","value":)" + std::string(5000, '9') + "}"));
               },
               "not valid JSON"},
        Damage{"DeeplyNested",
               [](const fs::path& d) {
                 // The brackets balance, so the complaint is about the outermost value being an
                 // array, and reading has to survive 100000 levels to get that far.
                 Write(d / "profile.json", std::string(100000, '[') + std::string(100000, ']'));
               },
               "should be an object, found array of 1 entry"},
        Damage{"Fifo", [](const fs::path& d) { ::mkfifo((d / "profile.json").c_str(), 0644); },
               "it is a FIFO"},
        Damage{"SymlinkToDevZero",
               [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "profile.json"); },
               "it is a character device"},
        Damage{"DirectoryForTheLastGoodCopy",
               [](const fs::path& d) {
                 // The profile itself is good here, and only the directory in the backup's place
                 // causes trouble.
                 Write(d / "profile.json", Profile(R"({"type":"int","value":2})"));
                 fs::create_directory(d / "profile.json.bak");
               },
               "cannot keep the last good copy"},
        Damage{"PlayerIdOutOfRange",
               [](const fs::path& d) { Write(d / "profile.json", Profile(R"({"type":"int","value":20})")); },
               "PlayerID is 20, not a gun id from 0 to 13"},
        Damage{"PlayerIdTaggedFloat",
               [](const fs::path& d) { Write(d / "profile.json", Profile(R"({"type":"float","value":3})")); },
               "PlayerID is stored as float, not as int"}),
    [](const ::testing::TestParamInfo<Damage>& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
