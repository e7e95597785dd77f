/*
 * Checks where the program looks for its content and what it does when there is none. The first
 * tests call the lookup with made-up program paths under a scratch root. The next calls RunGame in
 * this process and reads its stderr. The last copies the real program into the root and runs it
 * from another directory, first without its levels and then with them.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/ContentDirectory.h"
#include "app/GameApp.h"
#include "tests/support/ShippedLevels.h"
#include "tests/support/TempDataDir.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory tree for one test, removed afterwards; KNOTSHOT_CONTENT_DIR is unset meanwhile.
class ContentDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string before unsetenv, after which the pointer from getenv may no longer be
    // valid.
    if (const char* v = std::getenv(app::kContentDirVariable)) saved_ = v;
    // Programs started through RunShell inherit this environment, so a value set on the
    // developer's machine cannot lead them to other content.
    unsetenv(app::kContentDirVariable);
  }
  void TearDown() override {
    if (saved_) setenv(app::kContentDirVariable, saved_->c_str(), 1);
  }
  fs::path Make(const fs::path& relative) {
    fs::create_directories(root.Path() / relative);
    return root.Path() / relative;
  }

  testsupport::TempDataDir root;

 private:
  std::optional<std::string> saved_;
};

struct RunResult {
  int exitCode;
  std::string output;
};

// The redirection lands at the end of the whole line: in "cd dir && program" it applies to the
// program, not to cd.
RunResult RunShell(const std::string& command) {
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

TEST_F(ContentDirectoryTest, IsFoundBesideTheProgramInstalledOrInTheBuildTree) {
  // The program path need not exist, as only its location counts. For usr/bin/knotshot the first
  // place tried is usr/share/knotshot, one level up from the program's folder, and the search
  // stops there. For build/knotshot that first place is share/knotshot under the root, which is
  // absent, so build/share/knotshot is the second. The rows share one root, and the last uses opt
  // so that the folders made earlier are not in its reach.
  struct Case {
    const char* name;
    const char* content;  // made under the root; "" for none
    const char* program;
    const char* found;  // "" for not found
    size_t placesTried;
  } cases[] = {
      {"installed", "usr/share/knotshot", "usr/bin/knotshot", "usr/share/knotshot", 1},
      {"build tree", "build/share/knotshot", "build/knotshot", "build/share/knotshot", 2},
      {"nothing beside it", "", "opt/knotshot", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.content) Make(c.content);
    const app::ContentDirectory found = app::FindContentDirectory(std::nullopt, root.Path() / c.program);
    EXPECT_EQ(found.directory, *c.found ? root.Path() / c.found : fs::path());
    EXPECT_EQ(found.searched.size(), c.placesTried);
  }
  const app::ContentDirectory none = app::FindContentDirectory(std::nullopt, root.Path() / "opt/knotshot");
  EXPECT_NE(none.NotFoundMessage().find((root.Path() / "share/knotshot").string()), std::string::npos);
  EXPECT_NE(none.NotFoundMessage().find("--content-dir"), std::string::npos);
}

TEST_F(ContentDirectoryTest, TheFlagAndThenTheVariableOverrideWhatIsBesideTheProgram) {
  Make("usr/share/knotshot");
  const fs::path program = root.Path() / "usr/bin/knotshot";
  // Nothing creates these two paths, yet they are expected back unchanged: an override is taken as
  // given and does not fall back to the content beside the program.
  setenv(app::kContentDirVariable, "/from/variable", 1);
  EXPECT_EQ(app::FindContentDirectory(std::nullopt, program).directory, "/from/variable");
  // The variable is still set here, so this shows the flag winning over both the variable and the
  // installed folder.
  EXPECT_EQ(app::FindContentDirectory("/from/flag", program).directory, "/from/flag");
}

TEST_F(ContentDirectoryTest, AMissingOrEmptyLevelFolderIsAClearErrorWithCodeTwo) {
  const fs::path empty = Make("empty");
  Make("nolevels/levels");
  struct Case {
    std::string dir;
    // In row order: a folder without "levels", a "levels" folder with no files, and a folder that
    // does not exist.
    std::string mentions;
  } cases[] = {{empty.string(), (empty / "levels").string()},
               {(root.Path() / "nolevels").string(), "no level files"},
               {"/nonexistent/knotshot", "/nonexistent/knotshot/levels"}};
  for (const Case& c : cases) {
    app::Options options;
    options.headless = true;
    // Keeps the run short should the game start in spite of the bad folder.
    options.frames = 5;
    options.contentDir = c.dir;
    options.dataDir = (root.Path() / "data").string();
    // Captured anew for each row, so one row's message cannot satisfy the next.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunGame(options), 2) << c.dir;
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

// The game copied out of its build tree runs from any directory with its content beside it, and says so
// clearly, with code 2, when the content is not there.
TEST_F(ContentDirectoryTest, ACopiedProgramReadsTheContentBesideIt) {
  const fs::path bin = Make("prefix/bin");
  fs::copy_file(KNOTSHOT_BINARY, bin / "knotshot");
  const std::string program = (bin / "knotshot").string();
  const std::string data = " --data-dir " + (root.Path() / "data").string();
  // Running from an unrelated directory shows that the content is found from the program's place,
  // not from the working directory.
  const std::string elsewhere = "cd " + Make("elsewhere").string() + " && ";

  // Has to run before the levels are copied in, as the same command is expected to succeed
  // afterwards.
  RunResult missing = RunShell(elsewhere + program + " --headless --autoplay --frames 5" + data);
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
  EXPECT_NE(missing.output.find("cannot find the game's content"), std::string::npos) << missing.output;

  // fs::copy creates the "levels" folder itself but not its parents, so these must exist first.
  fs::create_directories(root.Path() / "prefix/share/knotshot");
  fs::copy(testsupport::ShippedLevelDirectory(), root.Path() / "prefix/share/knotshot/levels");
  RunResult played = RunShell(elsewhere + program + " --headless --autoplay --frames 5" + data);
  EXPECT_EQ(played.exitCode, 0) << played.output;
  EXPECT_NE(played.output.find("LEVEL 1"), std::string::npos) << played.output;
}
