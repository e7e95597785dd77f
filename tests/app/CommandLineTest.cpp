/*
 * Checks the command line at two levels. Most tests call ParseCommandLine directly and look at the
 * options or the error text. One test starts the built program through a shell, to see that parse
 * errors become exit code 2 and that a short headless run ends with 0.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"

using app::ParseCommandLine;

TEST(CommandLine, ParsesEveryFlag) {
  // "--frames=120" covers the joined form, the other flags the form with a separate value.
  // --seconds has its own parse below because it cannot stand beside --frames.
  auto r = ParseCommandLine({"--level", "3", "--headless", "--autoplay", "--frames=120", "--screenshot",
                             "a.png", "--data-dir", "/tmp/x", "--content-dir", "/opt/k", "--seed", "9",
                             "--reset-profile", "--mute"});
  // Stops the test on a failed parse, before the optionals below are dereferenced.
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(*r.options.level, 3);
  EXPECT_TRUE(r.options.headless && r.options.autoplay && r.options.resetProfile && r.options.mute);
  EXPECT_EQ(*r.options.frames, 120);
  EXPECT_EQ(*r.options.screenshot, "a.png");
  EXPECT_EQ(*r.options.dataDir, "/tmp/x");
  EXPECT_EQ(*r.options.contentDir, "/opt/k");
  EXPECT_EQ(*r.options.seed, 9u);
  EXPECT_DOUBLE_EQ(*ParseCommandLine({"--seconds", "2.5"}).options.seconds, 2.5);
  EXPECT_DOUBLE_EQ(
      *ParseCommandLine({"--screenshot", "a.png", "--screenshot-every", "0.25"}).options.screenshotEvery,
      0.25);
}

TEST(CommandLine, RejectsBadInputWithAClearMessage) {
  // Several rows hold input that the C number functions would let through: strtol reads "12x" as
  // 12, strtod accepts "nan", and strtoul wraps "-1" to a huge value.
  struct Case {
    std::vector<std::string> args;
    // A fragment that must occur in the error, so the rest of the wording can change freely.
    std::string mentions;
  } cases[] = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"level"}, "unexpected argument 'level'"},
      {{"--level"}, "--level needs a value"},
      {{"--level", "zero"}, "'zero'"},
      {{"--level", "0"}, "1 or more"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "12x"}, "'12x'"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seed", "-1"}, "--seed"},
      {{"--headless=yes"}, "takes no value"},
      {{"--frames", "1", "--seconds", "1"}, "not both"},
      {{"--screenshot-every", "0.5"}, "needs --screenshot FILE"},
      {{"--screenshot", "a.png", "--screenshot-every", "0"}, "--screenshot-every needs a number of seconds"},
      {{"--level", "1", "--level", "2"}, "more than once"},
      {{"--open", "gifts"}, "--open needs one of shop, ropes"},
      {{"--open", "shop", "--autoplay"}, "--autoplay"},
  };
  for (const Case& c : cases) {
    auto r = ParseCommandLine(c.args);
    EXPECT_FALSE(r.Ok()) << c.args[0];
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

TEST(CommandLine, OpenTakesEveryPanelNameAndHelpListsThem) {
  for (const char* name : {"shop", "ropes", "upgrade", "settings", "pause"}) {
    auto r = ParseCommandLine({"--open", name});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(*r.options.openPanel, name);
    // The colon and space tie the match to the panel's own entry in the help, since a bare "shop"
    // could also match running text.
    EXPECT_NE(app::HelpText().find(std::string(name) + ": "), std::string::npos) << name;
  }
}

namespace {
struct RunResult {
  int exitCode;
  std::string output;
};
RunResult RunBinary(const std::string& args) {
  // Joins stderr to stdout, so errors and help can be searched in one string.
  std::string cmd = std::string(KNOTSHOT_BINARY) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  // pclose returns a wait status, not the exit code, so it has to be unpacked. A program killed by
  // a signal gives -1, which matches no code expected here.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
}  // namespace

TEST(CommandLine, ExecutableExitsTwoOnBadFlagsAndRunsHeadlessFrames) {
  RunResult bad = RunBinary("--bogus");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("unknown option '--bogus'"), std::string::npos);
  EXPECT_NE(bad.output.find("--help"), std::string::npos);

  RunResult badPanel = RunBinary("--open nowhere");
  EXPECT_EQ(badPanel.exitCode, 2);
  EXPECT_NE(badPanel.output.find("'nowhere'"), std::string::npos);

  RunResult help = RunBinary("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  EXPECT_EQ(RunBinary("--version").exitCode, 0);

  // The process id keeps test processes running at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("knotshot-cli-" + std::to_string(::getpid()));
  // Clears leftovers first, so that finding the directory after the run proves that this run made
  // it.
  std::filesystem::remove_all(dir);
  // Neither the directory nor its parent exists yet, so the program has to create both levels.
  RunResult run = RunBinary("--headless --frames 30 --data-dir " + (dir / "nested").string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "nested"));  // made on first use
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, LevelsIsForTheBotAndCountsFromOne) {
  auto r = ParseCommandLine({"--autoplay", "--levels", "8"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(*r.options.levels, 8);
  // Left out, the option stays empty instead of taking a default number, so "not given" can be
  // told from any count.
  EXPECT_FALSE(ParseCommandLine({"--autoplay"}).options.levels);
  // The first two rows break the range or the number format, while the last has a good number but
  // lacks --autoplay.
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--autoplay", "--levels", "0"}, "--levels needs a number of levels of 1 or more, not '0'"},
      {{"--autoplay", "--levels", "many"}, "not 'many'"},
      {{"--levels", "2"}, "--levels is for the bot: give --autoplay too"},
  };
  for (const auto& [args, message] : bad) {
    auto result = ParseCommandLine(args);
    EXPECT_NE(result.error.find(message), std::string::npos) << result.error;
  }
}
