#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/save/DefaultSaveStore.h"
#include "game/flow/SaveOrLoadManager.h"
#include "tests/support/TempDataDir.h"

namespace {

using game::SaveOrLoadManager;

// Two groups of four: two opening cutscenes, two boss levels with their rescue and new-gun offer. The wrap
// from the last level to the first has a test of its own on a small build.
constexpr int kLevelsPlayed = 8;
constexpr int kFirstCoins = 50;

// The bot plays the first levels in one run from a fresh profile, taking the rewards after each win, and
// leaves the next level stored. Each run draws its own coin buttons, offers and gifts from its seed; one
// lost level ends a run, so the test takes the first of a few seeds whose run wins all of them (a lost
// level is the per-level test's business).
TEST(AutoplayRunTest, TheBotPlaysTwoGroupsOfLevelsInARowAndStoresTheNext) {
  bool allWon = false;
  for (uint64_t seed : {1, 2, 3}) {
    testsupport::TempDataDir data;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.mute = true;
    options.level = 1;
    options.levels = kLevelsPlayed;
    options.seed = seed;
    options.dataDir = data.Path().string();
    if (app::RunGame(options) != 0) continue;
    allWon = true;
    data.Reopen();
    engine::SaveStore& profile = engine::DefaultSaveStore();
    EXPECT_EQ(profile.LoadInt(SaveOrLoadManager::Key(SaveOrLoadManager::LevelTag)), kLevelsPlayed + 1)
        << "seed " << seed;
    // Every win pays at least the plain 25 coins.
    EXPECT_GE(profile.LoadInt(SaveOrLoadManager::Key(SaveOrLoadManager::CoinsTag)),
              kFirstCoins + 25 * kLevelsPlayed)
        << "seed " << seed;
    break;
  }
  EXPECT_TRUE(allWon) << "no run won all " << kLevelsPlayed << " levels";
}

}  // namespace
