/*
 * Plays one small level from the play button to a win or a loss. The player walks the route and
 * stops at the floor of waypoint 1 while an enemy there lives; the enemy's death releases the
 * floor and the walk goes on to the win. The helpers bring a test to a known stage, the player
 * standing at the floor or the enemy counted as down, and the tests then check state and timing by
 * running frames.
 */
#include <gtest/gtest.h>

#include "content/prefabs/EnemyKinds.h"
#include "content/prefabs/EnemyPrefab.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RopeGun.h"
#include "tests/game/LevelFixture.h"

using namespace engine;
using game::GameManager;
using game::UiManager;

namespace {

// One level played through the headless game (a level 2: no cutscene before play): a straight route with
// one enemy on the floor of waypoint
// 1, fought from there; the level is won at waypoint 2.
class GameRoad : public testsupport::LevelFixture {
 protected:
  // The platform's top lies at y 0 and it reaches from z -8 to 32, so the whole route from z 0 to
  // 24 has ground under it. The text holds no enemies; SetUp adds one.
  static constexpr const char* kLevel = R"({
    "format": 1, "level": 2,
    "camera": { "position": [0, 7, -10], "rotation": [22, 0, 0] },
    "environment": { "platforms": [ { "position": [0, -0.5, 12], "size": [10, 1, 40] } ] },
    "route": [ [0, 0, 0], [0, 0, 10], [0, 0, 20], [0, 0, 24] ]
  })";

  void SetUp() override {
    LevelFixture::SetUp();
    const game::LevelData level = game::LevelFile::Parse(kLevel, "road.json");
    // The callback is kept in the build list after SetUp returns, so it holds its own copy of the
    // level.
    engine.SetBuildList({{"LEVEL 2", [this, level](Scene&) {
                            game::LevelScene::Build(level, data.Path());
                            Transform& enemies =
                                GameObject::Find(game::LevelScene::kEnemyParent)->GetTransform();
                            // Belongs to the floor of waypoint 1 and stands at z 16, six units
                            // beyond that waypoint at z 10.
                            GameObject* enemy = game::EnemyPrefab::Build({.positionIndex = 1}, &enemies);
                            enemy->GetTransform().SetPosition({0, 0, 16});
                          }}});
    // Opens the sole entry of the list, which is named LEVEL 2 although the argument is 1.
    Open(1);
    Settle();
  }

  static GameManager& Game() { return *GameManager::instance; }
  static game::PlayerMovement& Walker() { return *Game().playerMovement; }
  // Needs the enemies' parent and its first child to exist, so it can't be used once a restart has
  // removed them.
  static game::Enemy& FirstEnemy() {
    return *GameObject::Find(game::LevelScene::kEnemyParent)
                ->GetTransform()
                .GetChild(0)
                ->GetGameObject()
                .GetComponent<game::Enemy>();
  }
  static Vec3 Position() { return Walker().GetTransform().Position(); }

  // Presses play and runs until the player stands at the enemy's floor.
  void PlayToTheFloor() {
    Press(*Ui().playBtn);
    // On arrival at waypoint 1 the index i already names the next waypoint, 2, and move is off.
    // The frame limit turns a player that gets stuck into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 240 && !(Walker().i == 2 && !Walker().move); ++i) Frames(1);
    ASSERT_EQ(Walker().i, 2) << "the player did not reach the floor";
    ASSERT_FALSE(Walker().move);
  }
  // Brings the enemy down and runs until its death is counted, a second later.
  void KillTheEnemy() {
    // A failed ASSERT in a helper leaves the helper, not the test that called it, so the test
    // would run on from the wrong stage.
    FirstEnemy().StartDead();
    for (int i = 0; i < 120 && Game().EnemyDown == 0; ++i) Frames(1);
    ASSERT_EQ(Game().EnemyDown, 1);
  }
};

}  // namespace

TEST_F(GameRoad, ThePlayerWalksToTheFloorFightsThereAndWalksOnToTheWin) {
  Seconds(0.1);  // the enemy registers on its floor 0.1 s after it starts
  // One entry for each of the four waypoints; the one enemy closes number 1.
  EXPECT_EQ(Game().MoveOnNext, (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(Game().EnemyOnFloor[1], 1);
  PlayToTheFloor();
  EXPECT_EQ(Game().TotalEnemy, 1);
  EXPECT_LT(Vec3::Distance(Position(), Walker().waypoints[1]->GetTransform().Position()), 0.3f);
  EXPECT_TRUE(PanelShown(UiManager::kInPlayPanel));
  Seconds(0.5);
  EXPECT_FALSE(Walker().move) << "the player stands while the floor holds a living enemy";
  const Vec3 toEnemy = Walker()._enemyBody[0]->GetTransform().Position() - Position();
  // A dot product above 0.9 allows about 25 degrees between the two directions. The line to the
  // enemy's body also has a height, so tilt counts as well as turn.
  EXPECT_GT(Vec3::Dot(Walker().GetTransform().Forward(), toEnemy.Normalized()), 0.9f)
      << "the player turns to the enemy";

  KillTheEnemy();
  EXPECT_TRUE(Walker().Finish);
  EXPECT_EQ(Game().powerLeft, game::EnemyKinds::Get(0)->Point);
  EXPECT_TRUE(Game().MoveOnNext[1]);
  // The floor is marked open at the death, but the walk waits: the player still stands at 0.9 s
  // and is on its way at 1.1 s.
  Seconds(0.9);
  EXPECT_FALSE(Walker().move);
  Seconds(0.2);
  EXPECT_TRUE(Walker().move || Walker().i > 2) << "the floor is released a second after the last death";
  Seconds(0.15);
  EXPECT_EQ(Walker().audioSource->Volume(), 1) << "the walk over the level's ground is heard";
  Seconds(1.5);
  EXPECT_TRUE(Ui().FinishGame);
  EXPECT_TRUE(PanelShown(UiManager::kWinPanel));
  EXPECT_FALSE(Walker().Enabled());
  EXPECT_FALSE(Ui()._ropeGun->Enabled());
}

TEST_F(GameRoad, TheFloorIsReleasedInRealTimeWhileThePauseHoldsThePlayer) {
  PlayToTheFloor();
  KillTheEnemy();
  // Seconds goes on running frames while the time scale is 0, so what waits in real time still
  // advances and what moves in game time doesn't.
  Time::SetTimeScale(0);
  const Vec3 standing = Position();
  Seconds(0.9);
  EXPECT_FALSE(Walker().move);
  Seconds(0.2);
  EXPECT_TRUE(Walker().move) << "the release waits in real time, which passes while paused";
  EXPECT_EQ(Position(), standing) << "the walk itself stays frozen";
  // The walk needs game time again to reach the win.
  Time::SetTimeScale(1);
  Seconds(1.5);
  EXPECT_TRUE(PanelShown(UiManager::kWinPanel));
}

TEST_F(GameRoad, RestartingAfterALossMakesEveryEnemyVanish) {
  PlayToTheFloor();
  Game().LoseGame();
  EXPECT_FALSE(Walker().Enabled());
  Ui().OnRestartBtnClick();
  // Checked without running a frame, so the enemies' parent must be gone as soon as the restart
  // returns.
  EXPECT_FALSE(GameObject::Find(game::LevelScene::kEnemyParent));
}

TEST_F(GameRoad, ATouchOnAnEnemyAsItShowsSendsTheRopeIntoIt) {
  PlayToTheFloor();
  game::Enemy& enemy = FirstEnemy();
  const int bodyPoints = enemy.BodyHp;
  // With more than one point, a single hit leaves the enemy alive and shows as exactly one point
  // lost.
  ASSERT_GT(bodyPoints, 1);
  // Where a player sees the middle of its chest, and clicks.
  const Vec3 chest = enemy.rb[game::EnemyBody::kBody]->Position();
  // Projecting the chest to the screen and touching that spot takes the hit through the camera and
  // the input, as a real touch would go.
  const Vec3 onScreen = Camera::Main()->WorldToScreenPoint(chest);
  input.Queue({PointerEvent::Kind::Down, 0, {onScreen.x, onScreen.y}});
  Frames(1);
  input.Queue({PointerEvent::Kind::Up, 0, {onScreen.x, onScreen.y}});
  for (int i = 0; i < 60 && enemy.BodyHp == bodyPoints && !enemy.dead; ++i) Frames(1);
  EXPECT_EQ(enemy.BodyHp, bodyPoints - 1) << "the rope hit the body that was touched";
}

TEST_F(GameRoad, AnEnemyThatWalksUpToThePlayerLosesTheLevel) {
  // No shot is fired here, so the loss can't come from a miss or a kill.
  PlayToTheFloor();
  // The player pitches up to face it as it comes near; what it bumps into stays standing.
  for (int i = 0; i < 600 && !Game().loseGame; ++i) Frames(1);
  EXPECT_TRUE(Game().loseGame);
  EXPECT_FALSE(FirstEnemy().dead);
  Seconds(1);
  EXPECT_TRUE(PanelShown(UiManager::kLosePanel));
}
