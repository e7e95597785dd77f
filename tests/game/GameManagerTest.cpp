/*
 * Checks the rules GameManager keeps during a level: the rope force, the count of enemies that
 * holds a floor closed, the single loss and the rope colours. The fixture opens level 2 and lets
 * it settle first, so the shared instance exists when a test calls it directly.
 */
#include <gtest/gtest.h>

#include "engine/haptics/HapticSystem.h"
#include "game/flow/GameManager.h"
#include "tests/game/LevelFixture.h"

using namespace engine;
using game::GameManager;
using game::UiManager;

namespace {
class GameState : public testsupport::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Open(2);
    Settle();
  }
  static GameManager& Game() { return *GameManager::instance; }
};
}  // namespace

TEST_F(GameState, StartsWithTheMinimumRopeForceAndTheEngineAtSixtyFrames) {
  EXPECT_EQ(Game().RopeForcePower, 30);
  EXPECT_EQ(Game().NormalPower, 30);
  EXPECT_EQ(Game().EnemyDown, 0);
  EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST_F(GameState, OnlyTheLastEnemyOfAFloorReleasesIt) {
  Game().InitEnFloor(4);
  Game().InitEnFloor(7);  // a second player object that starts later changes nothing
  ASSERT_EQ(Game().MoveOnNext.size(), 4u);
  EXPECT_EQ(Game().EnemyOnFloor.size(), 4u);
  // Two enemies register on floor 1, which closes it while floor 2 stays open. The first
  // AutoRunThis leaves one enemy and a closed floor; the second brings the count to 0 and opens
  // it.
  Game().InitDic(1);
  Game().InitDic(1);
  EXPECT_FALSE(Game().MoveOnNext[1]);
  EXPECT_TRUE(Game().MoveOnNext[2]);
  Game().AutoRunThis(1);
  EXPECT_FALSE(Game().MoveOnNext[1]);
  Seconds(0.5);
  Game().AutoRunThis(1);
  EXPECT_TRUE(Game().MoveOnNext[1]);
  EXPECT_EQ(Game().EnemyOnFloor[1], 0);
}

TEST_F(GameState, EnemiesDownAreCountedAndALossHappensOnce) {
  Game().TotalEnemy = 2;
  Game().KillOneEnemy(0);
  Game().KillOneEnemy(0);
  EXPECT_EQ(Game().EnemyDown, 2);
  EXPECT_FALSE(Ui().FinishGame);  // the level ends at the route's end, not at the last kill
  // Emptied here so that the one haptic counted below comes from the two LoseGame calls.
  HapticSystem::Get().ClearRecord();
  Game().LoseGame();
  Game().LoseGame();
  EXPECT_TRUE(Game().loseGame);
  EXPECT_TRUE(PanelShown(UiManager::kLosePanel));
  EXPECT_EQ(HapticSystem::Get().Played().size(), 1u);
  EXPECT_EQ(Progressions(), std::vector<std::string>{"fail level002"});
}

TEST_F(GameState, RopeForceNeverDropsBelowThirty) {
  const std::pair<float, float> cases[] = {{12.5f, 30}, {30, 30}, {42, 42}};
  for (auto [power, force] : cases) {
    Game().Upgrade(power);
    EXPECT_EQ(Game().RopeForcePower, force) << power;
    EXPECT_EQ(Game().NormalPower, force) << power;
  }
}

TEST_F(GameState, RopeColoursFollowTheOwnedRopesInIdOrder) {
  // The ids arrive as 5, 3, 0 and 3 is not owned, so the colours must be those of 0 and then 5. An
  // empty set afterwards clears the list instead of keeping the old colours.
  Game().UpdateColor({{5, true}, {3, false}, {0, true}});
  EXPECT_EQ(Game().RopeColors, (std::vector<Color>{Game().AllColor[0], Game().AllColor[5]}));
  Game().UpdateColor({});
  EXPECT_TRUE(Game().RopeColors.empty());
}
