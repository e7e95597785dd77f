#include "content/prefabs/EnemyPrefab.h"
#include "game/enemies/Enemy.h"
#include "tests/game/player/PlayerFixture.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// The player standing at a floor with two enemies of the level. The enemies are kept inactive, so that
// their bodies stay exactly where a case puts them: the search reads only their `dead` flag and bodies.
class TargetSearchTest : public testsupport::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    start = route[0];
    extra = [this] {
      for (int k = 0; k < 2; ++k) game::EnemyPrefab::Build({}, &enemies->GetTransform())->SetActive(false);
    };
    Open();
    Game().InitDic(0);
    Walker().SetEnemyTargets();
    Seconds(0.5);
    ASSERT_FALSE(Walker().move);
  }

  static game::Enemy& EnemyAt(int k) { return *Walker()._enemys.at(static_cast<size_t>(k)); }
  // Puts enemy k's body (the part the player turns to) at `at`, the player at the origin facing +Z.
  static void Place(int k, Vec3 at) {
    GameObject& enemy = EnemyAt(k).GetGameObject();
    enemy.GetTransform().SetPositionAndRotation(Vec3::Zero(), Quat::Identity());
    Walker()._enemyBody.at(static_cast<size_t>(k))->GetTransform().SetLocalPosition(at);
    Player().GetTransform().SetPositionAndRotation(Vec3::Zero(), Quat::Identity());
  }
  static Vec3 Facing() { return Player().GetTransform().Forward(); }
};

}  // namespace

TEST_F(TargetSearchTest, TheNearestLivingEnemyIsTheTargetAndTheEarlierOneWinsATie) {
  struct Case {
    Vec3 first, second;
    bool firstDead;
    float facingX;  // the sign of the facing's x once the player has turned
  };
  const Case cases[] = {
      {{-5, 1, 10}, {5, 1, 10}, false, -1},  // a tie: the earlier child
      {{5, 1, 10}, {-5, 1, 10}, false, 1},   // the same tie the other way round
      {{-5, 1, 20}, {5, 1, 10}, false, 1},   // the nearer one
      {{-5, 1, 10}, {5, 1, 20}, true, 1},    // a dead enemy is passed over
  };
  for (const Case& c : cases) {
    EnemyAt(0).dead = c.firstDead;
    Place(0, c.first);
    Place(1, c.second);
    Seconds(1.5);
    EXPECT_GT(Facing().x * c.facingX, 0.2f) << c.first.x << " " << c.second.x << " " << c.firstDead;
    EXPECT_GT(Facing().y, 0.01f) << "standing, the player also pitches towards the target";
  }
}

TEST_F(TargetSearchTest, AnEnemyThirtyUnitsAwayIsTurnedToAndAFartherOneIsNot) {
  EnemyAt(1).dead = true;
  const std::pair<float, bool> cases[] = {{30, true}, {30.01f, false}};
  for (auto [distance, turns] : cases) {
    Place(0, {distance, 0, 0});
    Seconds(1.5);
    if (turns) {
      EXPECT_GT(Facing().x, 0.99f) << distance;
    } else {
      EXPECT_EQ(Facing(), Vec3::Forward()) << distance;
    }
  }
}
