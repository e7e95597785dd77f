#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/save/DefaultSaveStore.h"
#include "game/flow/SaveOrLoadManager.h"
#include "tests/support/TempDataDir.h"

namespace {

using game::SaveOrLoadManager;

constexpr int kShippedLevels = 8;
constexpr int kFirstCoins = 50;

// The bot plays every shipped level in one run from a fresh profile, taking the rewards after each win,
// and wraps to the first level. Each run draws its own coin buttons, offers and gifts from its seed; one
// lost level ends a run, so the test takes the first of a few seeds whose run wins all of them (a lost
// level is the per-level test's business).
TEST(AutoplayRunTest, TheBotPlaysEveryLevelInARowAndWrapsToTheFirst) {
  bool allWon = false;
  for (uint64_t seed : {1, 2, 3}) {
    testsupport::TempDataDir data;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.mute = true;
    options.level = 1;
    options.levels = kShippedLevels;
    options.seed = seed;
    options.dataDir = data.Path().string();
    if (app::RunGame(options) != 0) continue;
    allWon = true;
    data.Reopen();
    engine::SaveStore& profile = engine::DefaultSaveStore();
    EXPECT_EQ(profile.LoadInt(SaveOrLoadManager::Key(SaveOrLoadManager::LevelTag)), 1) << "seed " << seed;
    // Every win pays at least the plain 25 coins.
    EXPECT_GE(profile.LoadInt(SaveOrLoadManager::Key(SaveOrLoadManager::CoinsTag)),
              kFirstCoins + 25 * kShippedLevels)
        << "seed " << seed;
    break;
  }
  EXPECT_TRUE(allWon) << "no run won all " << kShippedLevels << " levels";
}

}  // namespace
