/*
 * Runs app::StartGame in-process over a build of two levels and a profile in a temporary
 * directory. The fixture tests put values into the shared DefaultSaveStore first, since the
 * start-up reads them from there, then start the game, run frames and look at the scene name, the
 * store and the live managers. The last test goes through app::RunGame instead, to see the exit
 * code a refused level turns into.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "app/GameApp.h"
#include "app/GameStartup.h"
#include "engine/save/DefaultSaveStore.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/flow/UiManager.h"
#include "game/player/RopeGun.h"
#include "game/progression/PlayerManager.h"
#include "tests/game/LevelFixture.h"

using app::GameStartupResult;

namespace {

// Start-up over the two test levels, with a fresh profile.
class GameStartupTest : public testsupport::LevelFixture {
 protected:
  // An empty level means that none was asked for, so the stored one decides; a number wins over
  // the store.
  GameStartupResult Start(std::optional<int> level) {
    return app::StartGame(engine, {LevelDirectory(), data.Path(), level});
  }
  static void StoreLevel(int level) {
    engine::DefaultSaveStore().SaveInt(game::SaveOrLoadManager::Key(game::SaveOrLoadManager::LevelTag),
                                       level);
  }
  static int StoredLevel() {
    return engine::DefaultSaveStore().LoadInt(
        game::SaveOrLoadManager::Key(game::SaveOrLoadManager::LevelTag));
  }
};

}  // namespace

TEST_F(GameStartupTest, ALevelTheBuildDoesNotHaveIsRefusedAndNothingLoads) {
  struct Case {
    int level;
    const char* message;
  } cases[] = {{3, "there is no level 3: this build has levels 1 to 2"},
               {99, "there is no level 99: this build has levels 1 to 2"}};
  for (const Case& c : cases) {
    // A scene with a known name is put in place before each attempt, so finding "Before"
    // afterwards shows that the refusal came ahead of any loading.
    engine.LoadSceneNow(engine::SceneDefinition{"Before", {}});
    const GameStartupResult result = Start(c.level);
    EXPECT_EQ(result.failure, GameStartupResult::Failure::NoSuchLevel);
    EXPECT_EQ(result.error, c.message);
    EXPECT_EQ(SceneName(), "Before");
  }
  // Level 2 is the last valid number and 3 the first refused one. This also shows that a refusal
  // leaves the engine able to start.
  EXPECT_TRUE(Start(2).Ok());
  EXPECT_EQ(SceneName(), "LEVEL 2");
}

TEST_F(GameStartupTest, AChosenLevelIsKeptOverTheStoredOne) {
  struct Case {
    std::optional<int> chosen;
    const char* plays;
  } cases[] = {{std::nullopt, "LEVEL 2"}, {1, "LEVEL 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plays);
    // Both rounds begin from a stored 2, so only the argument differs: nullopt plays level 2, and
    // 1 plays level 1.
    StoreLevel(2);
    ASSERT_TRUE(Start(c.chosen).Ok());
    Frames(3);
    EXPECT_EQ(SceneName(), c.plays);
  }
  // The chosen level stays through a restart after a loss, and quitting stores it as always.
  Settle();
  Press(*Ui().playBtn);
  Seconds(0.25);
  game::GameManager::instance->LoseGame();
  // Kept only to compare addresses after the restart. The reload may destroy this object, so it
  // must not be dereferenced from here on.
  const game::UiManager* lost = &Ui();
  Ui().OnRestartBtnClick();
  Seconds(1);
  EXPECT_NE(game::UiManager::instance, lost) << "the level was reloaded";
  EXPECT_EQ(SceneName(), "LEVEL 1");
  // The store still holds the 2 from the last round although level 1 is being played; neither the
  // loss nor the restart writes the level. Only the quit step below turns it into 1.
  EXPECT_EQ(StoredLevel(), 2);
  engine.Quit();
  EXPECT_EQ(StoredLevel(), 1);
}

TEST_F(GameStartupTest, AProfileHoldingValuesNoGameStoresStillStartsAndPlays) {
  using S = game::SaveOrLoadManager;
  engine::SaveStore& store = engine::DefaultSaveStore();
  store.SaveInt(S::Key(S::PlayerIDTag), 20);  // once an abort at start: Players.at(20)
  store.SaveInt(S::Key(S::LevelTag), 20);     // the build has 2
  // NaN compares false with everything, so a check of the form "below the minimum or above the
  // maximum" would let it through; infinity tests the upper end.
  store.SaveFloat(S::Key(S::PlayerGunPowerTag), std::numeric_limits<float>::quiet_NaN());
  store.SaveFloat(S::Key(S::PlayerGunFireDelayTag), std::numeric_limits<float>::infinity());
  // One sound value among the bad ones shows that each value is judged by itself and the profile
  // is not wiped as a whole.
  store.SaveInt(S::Key(S::CoinsTag), 120);
  // Capturing has to begin before the start, because the messages checked below come from the
  // start-up and the first frames.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Start(std::nullopt).Ok());
  Frames(3);
  Settle();
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(SceneName(), "LEVEL 1");
  const game::PlayerManager& player = *game::PlayerManager::Instance;
  EXPECT_EQ(player.PlayerID, 0);
  EXPECT_EQ(player.PlayerGunPower, game::PlayerManager::kDefaultGunPower);
  EXPECT_EQ(player.PlayerGunFireDelay, game::PlayerManager::kDefaultFireDelay);
  EXPECT_EQ(Ui().coin, 120) << "the good values stay";
  for (const char* said : {"PlayerID is 20", "Level is 20, not a level of this build from 1 to 2",
                           "PlayerGunPower is nan", "PlayerGunFireDelay is inf"})
    EXPECT_NE(message.find(said), std::string::npos) << said << "\n" << message;
  // Play starts with the gun of a new profile.
  Press(*Ui().playBtn);
  Seconds(1);
  // The checks above read PlayerManager. These read what GameManager and the gun itself hold after
  // a second of play, where a bad value that got past the manager would show.
  EXPECT_EQ(game::GameManager::instance->RopeForcePower, game::PlayerManager::kDefaultGunPower);
  EXPECT_EQ(Ui()._ropeGun->firedelay, game::PlayerManager::kDefaultFireDelay);
}

TEST(GameApp, ALevelTheBuildDoesNotHaveExitsWithTheCommandLineCode) {
  testsupport::TempDataDir data;
  app::Options options;
  options.headless = true;
  options.level = 999;
  options.dataDir = data.Path().string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::RunGame(options), 2);
  // Only the front of the message is matched, so the number of shipped levels can change without
  // breaking this test.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("there is no level 999"), std::string::npos);
}
