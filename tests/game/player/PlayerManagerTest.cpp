/*
 * Checks how guns, ropes and upgrades are set at the start, changed in play and kept in the save
 * data. The tests compare the live values on the manager with those read back through the profile,
 * and look at which player object is active. Reload reopens the data directory and starts the
 * level again, so a value that survives it must have come from the store. Some calls change only
 * the live state, and the tests tell these from the storing ones by what the profile holds
 * afterwards.
 */
#include "engine/save/DefaultSaveStore.h"
#include "tests/game/player/PlayerFixture.h"

using engine::GameObject;
using game::PlayerManager;
using game::SaveOrLoadManager;

namespace {

class PlayerManagerTest : public testsupport::PlayerFixture {
 protected:
  static bool Stored(const char* tag) {
    // Asks the store for the key itself. The profile's getters answer even when nothing is stored,
    // -1 for the rope id for example, so they can't show whether a value was written.
    return engine::DefaultSaveStore().HasKey(SaveOrLoadManager::Key(tag));
  }

  // Exactly the player object `id` is active, and the camera and the level flow use it.
  static void ExpectActivePlayer(int id) {
    // A failed ASSERT leaves only this helper and not the calling test. It keeps the indexing
    // below in range.
    ASSERT_EQ(Manager().Players.size(), static_cast<size_t>(game::PlayerRigs::kCount));
    for (int k = 0; k < game::PlayerRigs::kCount; ++k)
      EXPECT_EQ(Manager().Players[static_cast<size_t>(k)]->ActiveSelf(), k == id) << "player " << k;
    GameObject& player = *Manager().Players[static_cast<size_t>(id)];
    EXPECT_EQ(Manager().GetPlayer(), &player);
    EXPECT_EQ(Manager().GamePlayCamera->Follow(), &player.GetTransform());
    EXPECT_EQ(Manager().GamePlayCamera->LookAt(), &player.GetTransform());
    EXPECT_EQ(Ui().playerMovement.Get(), player.GetComponent<game::PlayerMovement>());
    EXPECT_EQ(Ui()._ropeGun.Get(),
              player.GetTransform().GetChild(0)->GetGameObject().GetComponent<game::RopeGun>());
    // The comparison above would also hold for two nulls, so the gun's existence is checked
    // separately.
    EXPECT_NE(Ui()._ropeGun.Get(), nullptr);
  }

  void Reload() {
    data.Reopen();
    Open();
  }
};

}  // namespace

TEST_F(PlayerManagerTest, FirstStartUsesTheDefaultsAndStoresNothing) {
  Open();
  EXPECT_EQ(PlayerManager::Instance, &Manager());
  EXPECT_EQ(Manager().PlayerID, 0);
  EXPECT_EQ(Manager().ProjectileId, 0);
  EXPECT_EQ(Manager().PlayerGuns, (PlayerManager::IntBoolMap{{0, true}}));
  EXPECT_EQ(Manager().PlayerProjectiles, (PlayerManager::IntBoolMap{{0, true}}));
  EXPECT_EQ(Manager().PlayerGunLevel, 1);
  EXPECT_EQ(Manager().PlayerGunPower, 30.0f);
  EXPECT_EQ(Manager().PlayerGunFireDelay, 0.56f);
  ExpectActivePlayer(0);
  // The rope colours follow the owned ropes. Only rope 0 is owned, which leaves the single colour
  // at index 0.
  EXPECT_EQ(Game().RopeColors, std::vector<engine::Color>{Game().AllColor[0]});
  for (const char* tag : {SaveOrLoadManager::PlayerIDTag, SaveOrLoadManager::PlayerGunsTag,
                          SaveOrLoadManager::PlayerProjectileTag, SaveOrLoadManager::PlayerProjectileIDTag,
                          SaveOrLoadManager::PlayerGunLevelTag, SaveOrLoadManager::PlayerGunPowerTag,
                          SaveOrLoadManager::PlayerGunFireDelayTag})
    EXPECT_FALSE(Stored(tag)) << tag;
}

TEST_F(PlayerManagerTest, StoredValuesReplaceTheDefaultsWithoutMerging) {
  {
    // Written straight into the save file, as an earlier run would have.
    LoadScene([](engine::Scene&) { GameObject::Create("Save")->AddComponent<SaveOrLoadManager>(); });
    // No player manager exists in this scene, so nothing reads these values before Reload starts
    // the full level.
    Profile().SetPlayerID(5);
    Profile().SetPlayerGuns({{3, true}, {7, false}});
    Profile().SetPlayerProjectile({{2, true}, {6, true}});
    Profile().SetPlayerProjectileID(6);
    Profile().SetPlayerGunLevel(9);
    Profile().SetPlayerGunPower(46);
    Profile().SetPlayerGunFireDelay(0.48f);
  }
  Reload();
  // Gun 5 is missing from the stored map, which names only 3 and 7.
  EXPECT_EQ(Manager().PlayerID, 5) << "a stored gun is used even when it is not owned";
  ExpectActivePlayer(5);
  EXPECT_FALSE(Manager().HasThisGun(0)) << "the stored guns are not merged with the default";
  EXPECT_TRUE(Manager().HasThisGun(3));
  EXPECT_FALSE(Manager().HasThisGun(7)) << "present but false";
  EXPECT_EQ(Manager().PlayerProjectiles, (PlayerManager::IntBoolMap{{2, true}, {6, true}}));
  EXPECT_EQ(Manager().ProjectileId, 6);
  EXPECT_EQ(Manager().PlayerGunLevel, 9);
  EXPECT_EQ(Manager().PlayerGunPower, 46.0f);
  EXPECT_EQ(Manager().PlayerGunFireDelay, 0.48f);
  // One colour for each owned rope in id order, 2 and then 6. Rope 0, owned by default, adds none
  // because the stored map replaced the default one.
  EXPECT_EQ(Game().RopeColors, (std::vector<engine::Color>{Game().AllColor[2], Game().AllColor[6]}));
}

TEST_F(PlayerManagerTest, UpgradesFollowTheFloatProgression) {
  struct Row {
    int level;
    float power, delay;
  };
  // 32-bit float arithmetic: level 17 is still just above 0.4 (0.40000015), so one more lowering follows;
  // level 18 is 0.39000016 and stays.
  const Row rows[] = {{1, 30, 0.56f},        {2, 32, 0.55f},        {17, 62, 0.40000015f},
                      {18, 64, 0.39000016f}, {30, 88, 0.39000016f}, {32, 92, 0.39000016f}};
  Open();
  // Each upgrade adds 2 to the power and, down to the limit, takes 0.01 from the delay. Level L
  // has power 30 + 2 × (L - 1), so level 17 gives 30 + 32 = 62. From level 18 on only the level
  // and the power still grow, until 92 at level 32.
  int level = 1;
  for (const Row& row : rows) {
    // `level` carries over between rows, so only the missing upgrades are made: 1 to reach level
    // 2, then 15 to reach 17.
    for (; level < row.level; ++level) Manager().UpgradeGun();
    SCOPED_TRACE(row.level);
    EXPECT_EQ(Manager().PlayerGunLevel, row.level);
    EXPECT_EQ(Manager().PlayerGunPower, row.power);
    // EXPECT_EQ compares floats exactly. The delay has to be lowered step by step in 32-bit
    // floats, since taking 0.01 × n away at once may differ in the last digits.
    EXPECT_EQ(Manager().PlayerGunFireDelay, row.delay);
  }
  EXPECT_EQ(Profile().PlayerGunLevel(), 32);
  EXPECT_EQ(Profile().PlayerGunPower(), 92.0f);
  EXPECT_EQ(Profile().PlayerGunFireDelay(), 0.39000016f);

  // At power 92 and delay 0.39 an upgrade changes nothing and writes nothing (the markers are values
  // a profile may hold that the upgrade would not write).
  Profile().SetPlayerGunLevel(31);
  Profile().SetPlayerGunPower(91);
  Profile().SetPlayerGunFireDelay(0.5f);
  Manager().UpgradeGun();
  EXPECT_EQ(Manager().PlayerGunLevel, 32);
  EXPECT_EQ(Manager().PlayerGunPower, 92.0f);
  EXPECT_EQ(Manager().PlayerGunFireDelay, 0.39000016f);
  EXPECT_EQ(Profile().PlayerGunLevel(), 31);
  EXPECT_EQ(Profile().PlayerGunPower(), 91.0f);
  EXPECT_EQ(Profile().PlayerGunFireDelay(), 0.5f);
}

TEST_F(PlayerManagerTest, TwentyNineUpgradesComeBackAfterAReload) {
  Open();
  // Level 1 + 29 = 30 and power 30 + 29 × 2 = 88. The delay took only the first 17 steps, from
  // 0.56 to about 0.39.
  for (int k = 0; k < 29; ++k) Manager().UpgradeGun();
  Reload();
  EXPECT_EQ(Manager().PlayerGunLevel, 30);
  EXPECT_EQ(Manager().PlayerGunPower, 88.0f);
  EXPECT_EQ(Manager().PlayerGunFireDelay, 0.39000016f);
}

TEST_F(PlayerManagerTest, ChangingTheGunStoresItAndJustSelectingLastsOneScene) {
  struct Case {
    bool store;
    int expectedAfterReload;
  };
  for (Case c : {Case{true, 5}, Case{false, 2}}) {
    SCOPED_TRACE(c.store ? "ChangePlayerGun" : "JustSelectGun");
    Open();
    // Gives the unstored case a value to fall back to that differs from the default 0 and from the
    // selected 5. In the second round it also replaces the 5 stored by the first.
    Profile().SetPlayerID(2);
    Reload();
    ExpectActivePlayer(2);
    // Colours depend on the owned ropes, so changing the gun must leave them as they are.
    const auto colours = Game().RopeColors;
    if (c.store)
      Manager().ChangePlayerGun(5);
    else
      Manager().JustSelectGun(5);
    EXPECT_EQ(Manager().PlayerID, 5);
    ExpectActivePlayer(5);
    EXPECT_EQ(Profile().PlayerID(), c.expectedAfterReload);
    EXPECT_EQ(Game().RopeColors, colours);
    Reload();
    ExpectActivePlayer(c.expectedAfterReload);
  }
}

TEST_F(PlayerManagerTest, OwnershipAndTheRopeChoiceAreStoredAtOnce) {
  Open();
  Manager().AddMoreGun(4);
  // Gun 0 is owned already, and adding it again leaves a single entry.
  Manager().AddMoreGun(0);
  EXPECT_EQ(Profile().PlayerGuns(), (PlayerManager::IntBoolMap{{0, true}, {4, true}}));
  EXPECT_EQ(Manager().PlayerID, 0) << "owning is not selecting";
  EXPECT_TRUE(Manager().HasThisGun(4));
  EXPECT_FALSE(Manager().HasThisGun(5));

  Manager().AddMoreProjectile(3);
  EXPECT_EQ(Profile().PlayerProjectile(), (PlayerManager::IntBoolMap{{0, true}, {3, true}}));
  EXPECT_EQ(Game().RopeColors, (std::vector<engine::Color>{Game().AllColor[0], Game().AllColor[3]}));

  // With false the choice lives only in the manager: it uses rope 3 while the profile still
  // answers -1 for nothing stored.
  Manager().SelectRope(3, false);
  EXPECT_EQ(Manager().ProjectileId, 3);
  EXPECT_EQ(Profile().PlayerProjectileID(), -1) << "a trial rope is not stored";
  // Rope 1 is not among the owned ropes 0 and 3, yet it is selected and stored, so ownership is
  // not a condition here.
  Manager().SelectRope(1, true);
  EXPECT_EQ(Profile().PlayerProjectileID(), 1);
  Reload();
  EXPECT_EQ(Manager().ProjectileId, 1);
  EXPECT_TRUE(Manager().HasThisGun(4));
}
