#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Random.h"
#include "game/enemies/EnemyBody.h"
#include "tests/game/player/RopeFixture.h"

using namespace engine;
using namespace game;

namespace enemytest {
namespace {

// How a standing enemy takes a rope on the body, on the real prefab: the projectile flies from the
// player's side, touches the torso and pushes every part with the game's rope force.
class HitReactionTest : public ropetest::RopeFixture {
 protected:
  struct Reaction {
    float slide = 0;      // metres the pelvis ends up from where it stood, along the ground
    float fallSlide = 0;  // the same a second and a half after the hit, before a dead body's bounces
    float peakTilt = 0;   // degrees, the most the pelvis leaned
    float peakLean = 0;   // degrees, the most the torso leaned
    bool standing = false;
    bool ragdolled = false;
  };

  // A body hit of rope force `force` (under the super power when `power`) on a standing enemy of `kind`
  // with record `id`, its body points first set to `bodyHp` when positive.
  Reaction BodyHit(EnemyKind kind, int id, float force, bool power, int bodyHp = -1) {
    Reset();
    Random::Global().Seed(1);
    Floor({0, 0, 0}, {80, 1, 80});
    Enemy* enemy = SpawnEnemy({0, 0, 0}, id, kind);
    APRController& apr = *enemy->GetGameObject().GetComponent<APRController>();
    Run(2.5);
    if (bodyHp > 0) enemy->BodyHp = bodyHp;
    game->RopeForcePower = force;
    game->Power = power;
    const Vec3 start = Pelvis(apr);
    const Vec3 torso = enemy->rb[EnemyBody::kBody]->Position();
    const Vec3 from = torso - Vec3(0, 0.3f, 2.5f);
    GameObject* projectile = Fire(from, (torso - from).Normalized());
    EXPECT_TRUE(UntilContact(*projectile));
    Reaction r;
    int frame = 0;
    Run(4, [&] {
      if (++frame == 90) {
        const Vec3 now = Pelvis(apr);
        r.fallSlide = Vec3::Distance({start.x, 0, start.z}, {now.x, 0, now.z});
      }
      r.peakTilt = std::max(r.peakTilt, Tilt(apr));
      r.peakLean = std::max(r.peakLean, Vec3::Angle(apr.rb[1]->Rotation() * Vec3::Up(), Vec3::Up()));
      r.ragdolled |= apr.isRagdoll;
    });
    const Vec3 end = Pelvis(apr);
    r.slide = Vec3::Distance({start.x, 0, start.z}, {end.x, 0, end.z});
    r.standing = apr.balanced && !apr.isRagdoll && Tilt(apr) < 10;
    std::printf("kind %d, rope force %.0f%s%s: slide %.2f m, peak tilt %.1f (torso %.1f) degrees%s\n",
                static_cast<int>(kind), static_cast<double>(force), power ? ", powered" : "",
                bodyHp > 0 ? ", killing" : "", static_cast<double>(r.slide), static_cast<double>(r.peakTilt),
                static_cast<double>(r.peakLean), r.standing ? ", standing again" : "");
    return r;
  }
};

// The figures the tuning was made for, printed for whoever tunes next: a normal rope staggers an enemy
// back a step or two and it stands again, a fully upgraded gun's rope drives it metres back, a hit that
// kills drops it where it stands and a powered shot throws the ragdoll.
TEST_F(HitReactionTest, ANormalHitStaggersAStrongOneDrivesBackAKillDropsAndAPoweredShotThrows) {
  constexpr float kNormal = 30, kUpgraded = 88, kPowered = 90;
  for (EnemyKind kind : {EnemyKind::Grunt, EnemyKind::Heavy, EnemyKind::Skeleton, EnemyKind::Boss}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const int id = EnemyPrefab::EnemyId(kind);
    const Reaction normal = BodyHit(kind, id, kNormal, false);
    EXPECT_GT(normal.slide, 0.15f);
    EXPECT_LT(normal.slide, 1.5f);
    EXPECT_FALSE(normal.ragdolled);
    EXPECT_TRUE(normal.standing);
    const Reaction upgraded = BodyHit(kind, id, kUpgraded, false);
    EXPECT_GT(upgraded.slide, 1.5f * normal.slide);
    EXPECT_LT(upgraded.slide, 8.0f);
    EXPECT_GT(upgraded.peakTilt, normal.peakTilt);
    EXPECT_TRUE(upgraded.standing);
    const Reaction killed = BodyHit(kind, id, kNormal, false, 1);
    EXPECT_TRUE(killed.ragdolled);
    // Down on its back or its face: the pelvis ends about a body's length from where it stood, no more.
    EXPECT_LT(killed.fallSlide, 2.5f * EnemyPrefab::Scale(kind));
    EXPECT_GT(killed.peakTilt, 60.0f) << "down on the ground";
    const Reaction powered = BodyHit(kind, id, kPowered, true);
    EXPECT_TRUE(powered.ragdolled);
    EXPECT_GT(powered.slide, 1.0f) << "thrown";
    EXPECT_GT(powered.peakTilt, 60.0f);
    if (kind == EnemyKind::Grunt) {
      EXPECT_GT(normal.peakTilt, 3.0f) << "a clear lean back";
      EXPECT_LT(normal.peakTilt, 30.0f);
      EXPECT_GT(upgraded.peakTilt, 10.0f);
    }
  }
}

}  // namespace
}  // namespace enemytest
