/*
 * Opens the upgrade panel from the start screen, buys gun levels with coins and checks the level
 * line, the balance, the sounds and the haptics. A bought level is kept in the inventory first;
 * the rope gun's fire delay and the rope force are checked after play has started. Prices are read
 * from the panel, so most tests hold whatever a step costs.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/flow/GameManager.h"
#include "game/player/RopeGun.h"
#include "game/progression/UpgradeManager.h"
#include "tests/game/progression/MenuFixture.h"

using engine::HapticType;
using game::UiManager;
using game::UpgradeManager;

namespace {

constexpr const char* kBuy = "UpgradePanel/Card/BuyUpgradeButton";

class UpgradeTest : public testsupport::MenuFixture {
 protected:
  void OpenUpgrade() { Click("StartOverlay/Items/UpgradeButton"); }
  static UpgradeManager& Upgrade() { return *At("UpgradePanel").GetComponent<UpgradeManager>(); }
  static std::string LevelLine() { return Upgrade().PlayerLevelTXT->GetText(); }
};

TEST_F(UpgradeTest, OpeningShowsTheLevelOverTheShopCameraAndHidesTheHint) {
  // Switched on by hand, so that finding it off afterwards shows that opening the panel hid it.
  Ui().UpgradeHint->SetActive(true);
  OpenUpgrade();
  ASSERT_TRUE(PanelShown(UiManager::kOtherPanel));
  EXPECT_FALSE(Ui().UpgradeHint->ActiveSelf());
  EXPECT_EQ(Ui()._canvas->Mode(), engine::ui::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(LevelLine(), "Level 1");
  ASSERT_TRUE(Upgrade().effect);
  Click("UpgradePanel/BackButton");
  EXPECT_FALSE(PanelShown(UiManager::kOtherPanel));
  EXPECT_EQ(Ui()._canvas->Mode(), engine::ui::RenderMode::ScreenSpaceOverlay);
}

TEST_F(UpgradeTest, EachStepCostsTheSameUpToLevelThirtyAndNoFurther) {
  OpenUpgrade();
  const int price = Upgrade().CoinNeed;
  // Going from level 1 to 30 takes 29 steps. The 5 coins on top have to be left at the end, which
  // fails if a step costs more or less than the first.
  Ui().coin = price * 29 + 5;
  engine::HapticSystem::Get().ClearRecord();
  Click(kBuy);
  EXPECT_EQ(LevelLine(), "Level 2");
  EXPECT_TRUE(Upgrade().effect->IsPlaying());
  EXPECT_EQ(LastClip(), Clip(UpgradeManager::kUpgradeClip));
  EXPECT_EQ(Haptics(HapticType::Heavy), 1);
  EXPECT_EQ(Haptics(HapticType::Light), 1 + 3) << "the press, then one for each picture";
  for (int level = 3; level <= 30; ++level) Click(kBuy);
  EXPECT_EQ(LevelLine(), "Level 30");
  EXPECT_EQ(Inventory().PlayerGunLevel, 30);
  EXPECT_EQ(Ui().coin, 5);
  EXPECT_EQ(StoredInt(game::SaveOrLoadManager::CoinsTag), 5);

  // Enough for three more steps, so the refusal comes from the level cap and not from the balance.
  Ui().coin = price * 3;
  Click(kBuy);
  EXPECT_EQ(Inventory().PlayerGunLevel, 30);
  EXPECT_EQ(Ui().coin, price * 3) << "nothing is sold past level 30";
  EXPECT_EQ(LastClip(), Clip(UpgradeManager::kMaxClip));
}

TEST_F(UpgradeTest, TooFewCoinsShowTheNoticeAndKeepTheLevel) {
  OpenUpgrade();
  Ui().coin = Upgrade().CoinNeed - 1;
  Click(kBuy);
  EXPECT_EQ(Inventory().PlayerGunLevel, 1);
  EXPECT_EQ(Ui().coin, Upgrade().CoinNeed - 1);
  EXPECT_TRUE(At("UpgradePanel/NotEnoughCoins").ActiveSelf());
  EXPECT_EQ(LastClip(), Clip(UpgradeManager::kNotEnoughClip));
  EXPECT_EQ(Haptics(HapticType::Medium), 1);
}

TEST_F(UpgradeTest, TheUpgradeReachesTheGunAtTheNextPlayStart) {
  OpenUpgrade();
  // Exactly one price: a balance equal to the cost is enough and leaves 0.
  Ui().coin = Upgrade().CoinNeed;
  Click(kBuy);
  EXPECT_EQ(Ui().coin, 0);
  Click("UpgradePanel/BackButton");
  Press(*Ui().playBtn);
  Seconds(0.3);
  // These are the values for level 2, reached with the single purchase above.
  EXPECT_FLOAT_EQ(game::GameManager::instance->RopeForcePower, 32);
  EXPECT_FLOAT_EQ(Ui()._ropeGun->firedelay, 0.55f);
}

TEST_F(UpgradeTest, TheFreeCoinButtonCountsTheCoinsUp) {
  OpenUpgrade();
  Click("UpgradePanel/Card/FreeCoinButton");
  Seconds(3.5);
  EXPECT_EQ(Ui().coin, 200);
  EXPECT_EQ(Ui().CoinUITxt->GetText(), "200");
}

}  // namespace
