#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "content/prefabs/EnemyPrefab.h"
#include "engine/save/DefaultSaveStore.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/player/ObjectPooler.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RopeGun.h"
#include "game/player/RopeGunMover.h"
#include "tests/game/LevelFixture.h"

using namespace engine;
using game::AutoplayBot;
using game::AutoplayLevelResult;
using game::GameManager;
using Outcome = game::AutoplayLevelResult::Outcome;

namespace {

// The bot playing small levels built in the test: a straight route whose floors are waypoints 0 and 1,
// won at waypoint 2, with the enemies placed by the test.
class AutoplayBotTest : public testsupport::LevelFixture {
 protected:
  struct Placed {
    Vec3 position;
    int floor;
    bool boss = false;
  };

  // Walls, when given, go into the level file's environment.
  void OpenLevel(std::vector<Placed> enemies, const char* walls = "[]") {
    const std::string text = std::string(R"({
      "format": 1, "level": 2,
      "camera": { "position": [0, 7, -10], "rotation": [22, 0, 0] },
      "environment": { "platforms": [ { "position": [0, -0.5, 12], "size": [14, 1, 40] } ], "walls": )") +
                             walls + R"( },
      "route": [ [0, 0, 0], [0, 0, 10], [0, 0, 22], [0, 0, 26] ]
    })";
    const game::LevelData level = game::LevelFile::Parse(text, "autoplay.json");
    // Level 2, which plays no cutscene; it is the last of the build, whose win wraps to LEVEL 1.
    const auto build = [this, level, enemies](Scene&) {
      game::LevelScene::Build(level, data.Path());
      Transform& parent = GameObject::Find(game::LevelScene::kEnemyParent)->GetTransform();
      for (const Placed& p : enemies)
        game::EnemyPrefab::Build(p.boss ? game::EnemyOptions{.kind = game::EnemyKind::Boss,
                                                             .enemyId = game::EnemyData::kBoss,
                                                             .positionIndex = p.floor}
                                        : game::EnemyOptions{.positionIndex = p.floor},
                                 &parent)
            ->GetTransform()
            .SetPosition(p.position);
    };
    engine.SetBuildList({{"LEVEL 1", build}, {"LEVEL 2", build}});
    Open(2);
  }

  AutoplayBot& AddBot(game::AutoplaySettings settings = {}) {
    return engine.AddModule<AutoplayBot>(input, settings);
  }

  // Runs frames until the bot has played the level (at most `seconds`), watching what the gun sends off:
  // every rope that leaves, and whether one left while no enemy was alive any more.
  void PlayUntilDone(const AutoplayBot& bot, double seconds) {
    const double end = engine.GetClock().realTime + seconds;
    while (bot.Results().empty() && engine.GetClock().realTime < end) {
      Frames(1);
      const bool armed = GameManager::instance && GameManager::instance->Power;
      if (armed && !armedSeen) armedAtFloor = Walker().i - 1;
      armedSeen = armedSeen || armed;
      const auto& pool = game::ObjectPooler::instance->_objectsPools.at(game::ObjectPooler::kProjectile);
      ropeWasOut.resize(pool.size(), false);
      ropeWasFlying.resize(pool.size(), false);
      for (size_t k = 0; k < pool.size(); ++k) {
        const bool out = pool[k] && pool[k]->ActiveSelf();
        const bool flying = out && pool[k]->GetComponent<game::RopeGunMover>()->dis;
        // A rope that hit something goes back to the pool at once and may leave again in the same frame:
        // it is then flying again where it had stopped.
        if (out && (!ropeWasOut[k] || (flying && !ropeWasFlying[k]))) {
          ++ropesFired;
          firedWithNobodyAlive = firedWithNobodyAlive || LivingEnemies() == 0;
          // The gun fires on a touch that begins on the play area, as a finger's does.
          const engine::Touch& touch = Ui()._ropeGun->touch;
          firedOffATouch = firedOffATouch && touch.phase == TouchPhase::Began && Input::TouchCount() == 1 &&
                           !ui::EventSystem::IsPointOverUI(touch.position);
        }
        ropeWasOut[k] = out;
        ropeWasFlying[k] = flying;
      }
    }
    ASSERT_FALSE(bot.Results().empty()) << "the bot did not finish the level in " << seconds << " s";
  }

  static int LivingEnemies() {
    int n = 0;
    for (Transform* child : GameObject::Find(game::LevelScene::kEnemyParent)->GetTransform().Children())
      n += !child->GetGameObject().GetComponent<game::Enemy>()->dead;
    return n;
  }
  static game::PlayerMovement& Walker() { return *GameManager::instance->playerMovement; }

  int ropesFired = 0;
  bool firedWithNobodyAlive = false;
  bool armedSeen = false;
  int armedAtFloor = -1;
  bool firedOffATouch = true;
  std::vector<bool> ropeWasOut, ropeWasFlying;
};

}  // namespace

TEST_F(AutoplayBotTest, WinsALevelOfTwoFloorsAndReportsItsCounts) {
  OpenLevel({{{-2, 0, 9}, 0}, {{2.5f, 0, 11}, 0}, {{0.5f, 0, 20}, 1}});
  AutoplayBot& bot = AddBot();
  PlayUntilDone(bot, 60);

  ASSERT_EQ(bot.Results().size(), 1u);
  const AutoplayLevelResult& result = bot.Results()[0];
  EXPECT_EQ(result.outcome, Outcome::Win);
  EXPECT_TRUE(bot.AllWon());
  EXPECT_EQ(result.level, 2);
  EXPECT_EQ(result.enemiesDown, 3);
  EXPECT_GE(result.shots, 3);
  EXPECT_EQ(result.shots, ropesFired) << "every touch that fired, and only those, is counted";
  EXPECT_FALSE(firedWithNobodyAlive) << "no rope for the dead";
  EXPECT_TRUE(PanelShown(game::UiManager::kWinPanel));
  EXPECT_NEAR(result.seconds, engine.GetClock().gameTime, 0.1) << "game time from the level's start";
  EXPECT_TRUE(firedOffATouch);

  char expected[120];
  std::snprintf(expected, sizeof expected, "LEVEL 2: win in %.1f s, %d shots, 3 enemies down", result.seconds,
                result.shots);
  EXPECT_EQ(result.Line(), expected);
  EXPECT_FALSE(bot.InProgress()) << "the level is over";
  const int shots = result.shots;
  Seconds(2);
  EXPECT_EQ(ropesFired, shots) << "the bot stops touching once the level is over";
}

TEST_F(AutoplayBotTest, AnEnemyItCannotReachEndsInATimedOutLoss) {
  // A closed pen of high walls around the only enemy: nothing sees or reaches it.
  OpenLevel({{{0, 0, 16}, 1}}, R"([
      { "position": [0, 4, 14], "size": [4, 8, 0.5] }, { "position": [0, 4, 18], "size": [4, 8, 0.5] },
      { "position": [-2, 4, 16], "size": [0.5, 8, 4] }, { "position": [2, 4, 16], "size": [0.5, 8, 4] } ])");
  // Short enough that the enemy, stuck against the pen while it pursues, has not yet been counted down.
  AutoplayBot& bot = AddBot({.timeout = 4});
  PlayUntilDone(bot, 10);

  const AutoplayLevelResult& result = bot.Results().at(0);
  EXPECT_EQ(result.outcome, Outcome::TimedOut);
  EXPECT_FALSE(bot.AllWon());
  EXPECT_EQ(Walker().i, 2) << "the player stood at the enemy's floor";
  EXPECT_EQ(LivingEnemies(), 1);
  EXPECT_EQ(ropesFired, 0);
  EXPECT_EQ(result.Line(), "LEVEL 2: loss (timed out) in 4.0 s, 0 shots, 0 enemies down");
}

TEST_F(AutoplayBotTest, ArmsTheSuperPowerWhenTheMeterIsFull) {
  DefaultSaveStore().SaveInt(game::SaveOrLoadManager::Key(game::SaveOrLoadManager::PowerLeftTag),
                             GameManager::kPowerMax);
  OpenLevel({{{-2, 0, 9}, 0}, {{2.5f, 0, 11}, 0}, {{0.5f, 0, 20}, 1}});
  AutoplayBot& bot = AddBot();
  PlayUntilDone(bot, 60);

  EXPECT_TRUE(armedSeen) << "the super power button was pressed";
  EXPECT_LT(GameManager::instance->powerLeft, GameManager::kPowerMax) << "armed shots drained the meter";
  EXPECT_EQ(bot.Results().at(0).outcome, Outcome::Win);
  EXPECT_EQ(bot.Results()[0].shots, ropesFired) << "the press on the button fired no rope";
}

TEST_F(AutoplayBotTest, AfterAWinTakesTheCoinsAndPlaysOnIntoTheNextLevel) {
  OpenLevel({{{0.5f, 0, 9}, 0}});
  AutoplayBot& bot = AddBot();
  PlayUntilDone(bot, 60);
  ASSERT_EQ(bot.Results().at(0).outcome, Outcome::Win);
  EXPECT_FALSE(bot.Done());
  const game::UiManager* won = &Ui();
  for (int i = 0; i < 60 * 30 && !bot.Done(); ++i) Frames(1);
  ASSERT_TRUE(bot.Done()) << "the bot did not move on to the next level";
  EXPECT_NE(&Ui(), won);
  EXPECT_EQ(SceneName(), "LEVEL 1") << "the last level wraps to the first";
  const std::string coins = game::SaveOrLoadManager::Key(game::SaveOrLoadManager::CoinsTag);
  EXPECT_GE(DefaultSaveStore().LoadInt(coins), 75);
  EXPECT_EQ(bot.Results().size(), 1u);
  EXPECT_TRUE(bot.AllWon());
}

TEST_F(AutoplayBotTest, RewardsThatLeadNowhereEndTheRunAsStalled) {
  OpenLevel({{{0.5f, 0, 9}, 0}});
  game::AutoplaySettings settings;
  settings.rewardTimeout = 4;
  AutoplayBot& bot = AddBot(settings);
  PlayUntilDone(bot, 60);
  ASSERT_EQ(bot.Results().at(0).outcome, Outcome::Win);
  // The win panel loses its buttons: nothing leads on.
  Ui().UiPanel[game::UiManager::kWinPanel]->GetTransform().GetChild(0)->GetGameObject().SetActive(false);
  Seconds(5);
  EXPECT_TRUE(bot.Done());
  EXPECT_TRUE(bot.RewardsStalled());
}

TEST_F(AutoplayBotTest, OnABossLevelKeepsThePowerForTheBossFloor) {
  DefaultSaveStore().SaveInt(game::SaveOrLoadManager::Key(game::SaveOrLoadManager::PowerLeftTag),
                             GameManager::kPowerMax);
  OpenLevel({{{-2, 0, 9}, 0}, {{2.5f, 0, 11}, 0}, {{0.5f, 0, 20}, 1, true}});
  AutoplayBot& bot = AddBot();
  PlayUntilDone(bot, 60);
  EXPECT_TRUE(armedSeen);
  EXPECT_EQ(armedAtFloor, 1) << "armed before the boss's floor";
}
