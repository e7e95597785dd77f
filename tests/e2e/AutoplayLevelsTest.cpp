#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "tests/support/HeadlessLevel.h"
#include "tests/support/TempDataDir.h"

namespace {

// Every shipped level, played headless by the bot from a fresh profile with several seeds (the seed moves
// the bot's pauses, the enemies' weapons and everything else the run draws). A level counts as winnable
// when the bot wins at least kWinsNeeded of the kSeeds runs; a level it cannot win that often is a level
// design or tuning fault, not a reason to lower the bar.
constexpr int kSeeds = 4;
constexpr int kWinsNeeded = 3;

class AutoplayLevelsTest : public testing::TestWithParam<int> {};

TEST_P(AutoplayLevelsTest, TheBotWinsMostRuns) {
  int wins = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    testsupport::TempDataDir data;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.mute = true;
    options.level = GetParam();
    options.seed = seed;
    options.dataDir = data.Path().string();
    // The bot prints its line for the level on stdout; the exit code says whether it won. On stderr it
    // names every enemy that went over an edge with no rope, blast or ball on it: a free kill the level
    // handed out.
    testing::internal::CaptureStderr();
    const int exitCode = app::RunGame(options);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings.find("without being hit or pushed"), std::string::npos) << "seed " << seed << ":\n"
                                                                               << warnings;
    EXPECT_TRUE(exitCode == 0 || exitCode == 3) << "seed " << seed << ": exit code " << exitCode;
    wins += exitCode == 0 ? 1 : 0;
  }
  EXPECT_GE(wins, kWinsNeeded) << "LEVEL " << GetParam() << " was won " << wins << " times in " << kSeeds;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, AutoplayLevelsTest, testing::ValuesIn(testsupport::ShippedLevels()),
                         [](const testing::TestParamInfo<int>& paramInfo) {
                           return "Level" + std::to_string(paramInfo.param);
                         });

}  // namespace
