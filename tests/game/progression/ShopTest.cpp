/*
 * Presses through the shop as a player would and checks what follows: coins, owned items, saved
 * values, previews, sounds and haptics. Most state is set directly on the UI manager and the
 * inventory; ownership goes in before OpenShop, and a 0.6 s wait lets the relock pass bring the
 * lock marks in line with it. Purchases then run over several frames behind a blocker, so their
 * results are read after WaitForThePick. A second fixture feeds raw pointer events to drag the
 * previews.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/input/Input.h"
#include "engine/render/ChainRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/progression/ShopManager.h"
#include "game/progression/ShopPanelManager.h"
#include "tests/game/progression/MenuFixture.h"

using engine::HapticType;
using game::ShopManager;
using game::ShopPanelManager;
using game::UiManager;

namespace {

constexpr const char* kGunsUnlock = "ShopPanel/Sheet/GunsPanel/UnlockButton";
constexpr const char* kRopesUnlock = "ShopPanel/Sheet/RopesPanel/UnlockButton";

class ShopTest : public testsupport::MenuFixture {
 protected:
  static ShopPanelManager& Tab(const char* name) {
    return *At(std::string("ShopPanel/Sheet/") + name).GetComponent<ShopPanelManager>();
  }
  static std::string Item(const char* tab, int id) {
    return std::string("ShopPanel/Sheet/") + tab + "/List/Content/Item " + std::to_string(id);
  }
  // An entry with the value false counts as not owned, just like a missing id: {0, true}, {11,
  // false} gives {0}. Tests therefore compare these sets and not the sizes of the maps.
  static std::set<int> Owned(const game::PlayerManager::IntBoolMap& map) {
    std::set<int> out;
    for (auto [id, owned] : map)
      if (owned) out.insert(id);
    return out;
  }
  // Gives an empty set when no guns are stored, so a purchase that was never saved shows up as a
  // mismatch with the inventory.
  static std::set<int> StoredGuns() {
    auto stored = game::SaveOrLoadManager::instance->PlayerGuns();
    return stored ? Owned(*stored) : std::set<int>{};
  }
  // The ids whose lock mark shows on a tab.
  static std::set<int> Locked(ShopPanelManager& tab) {
    std::set<int> out;
    for (int i = 0; i < static_cast<int>(tab.PanelItems.size()); ++i)
      if (tab.Locked(i)) out.insert(i);
    return out;
  }
  // A purchase runs at most 0.16 s per other locked item and 0.6 s for the reveal.
  void WaitForThePick() { Seconds(2.9); }
};

TEST_F(ShopTest, TheShopShowsThroughTheShopCameraAndEscapeClosesIt) {
  OpenShop();
  ASSERT_TRUE(PanelShown(UiManager::kShopPanel));
  EXPECT_EQ(Ui()._canvas->Mode(), engine::ui::RenderMode::ScreenSpaceCamera);
  ShopManager& shop = *ShopManager::Instance;
  // Stops the test here if the list is short, since the next lines index into it.
  ASSERT_EQ(shop.ShopGun3D.size(), 14u);
  EXPECT_TRUE(shop.ShopGun3D[0]->ActiveInHierarchy());
  EXPECT_FALSE(shop.ShopGun3D[1]->ActiveSelf());
  EXPECT_EQ(shop.CoinText->GetText(), "50");
  EXPECT_FALSE(PanelShown(UiManager::kStartOverlay)) << "the start screen would draw over the previews";

  input.QueueBackKey();
  Frames(2);
  EXPECT_FALSE(PanelShown(UiManager::kShopPanel));
  EXPECT_FALSE(shop.Shop3dItemsPrnt->ActiveSelf());
  EXPECT_EQ(Ui()._canvas->Mode(), engine::ui::RenderMode::ScreenSpaceOverlay);
  EXPECT_TRUE(PanelShown(UiManager::kStartOverlay));
  EXPECT_TRUE(PanelShown(UiManager::kFirstPanel));
}

TEST_F(ShopTest, AnUnlockWithEnoughCoinsBuysOneLockedGunAndSelectsIt) {
  OpenShop();
  // The price is 250, so 260 coins leave 10. The charge is made and stored at the press, before
  // the pick has chosen a gun.
  Ui().coin = 260;
  Press(At(kGunsUnlock));
  EXPECT_TRUE(Blocked()) << "the blocker covers the whole pick";
  EXPECT_EQ(Ui().coin, 10);
  EXPECT_EQ(StoredInt(game::SaveOrLoadManager::CoinsTag), 10);
  Seconds(0.3);
  Press(At(kGunsUnlock));  // swallowed by the blocker: no second charge
  EXPECT_EQ(Ui().coin, 10);
  // With one gun owned, 13 are locked, so the pick takes at most 12 x 0.16 + 0.6 = 2.52 s, which
  // fits into the 2.9 s wait.
  WaitForThePick();
  EXPECT_FALSE(Blocked());

  const std::set<int> owned = Owned(Inventory().PlayerGuns);
  ASSERT_EQ(owned.size(), 2u);
  // The set is sorted and gun 0 was owned from the start, so the last id is the new one: {0, 7}
  // gives 7.
  const int winner = *owned.rbegin();
  EXPECT_NE(winner, 0);
  EXPECT_EQ(StoredGuns(), owned);
  EXPECT_EQ(Inventory().PlayerID, winner);
  EXPECT_EQ(StoredInt(game::SaveOrLoadManager::PlayerIDTag), winner);
  EXPECT_TRUE(Inventory().GetPlayer()->ActiveSelf());
  EXPECT_TRUE(ShopManager::Instance->ShopGun3D[static_cast<size_t>(winner)]->ActiveSelf());
  EXPECT_FALSE(Locked(Tab("GunsPanel")).count(winner));
  EXPECT_EQ(LastClip(), Clip(ShopPanelManager::kUnlockClip));
  EXPECT_EQ(Haptics(HapticType::Heavy), 1);
}

TEST_F(ShopTest, TheRandomPickOnlyEverUnlocksALockedItem) {
  // Gaps between the owned ids make a pick that ignores ownership likely to hit an owned gun.
  // Three of 14 are owned, so 11 are locked and the four purchases bring that down to 7.
  Inventory().PlayerGuns = {{0, true}, {4, true}, {9, true}, {11, false}};
  OpenShop();
  ShopPanelManager& guns = Tab("GunsPanel");
  Seconds(0.6);  // the relock pass
  for (int purchase = 0; purchase < 4; ++purchase) {
    SCOPED_TRACE(purchase);
    const std::set<int> lockedBefore = Locked(guns);
    const std::set<int> ownedBefore = Owned(Inventory().PlayerGuns);
    // The coins are set again in each round, so every purchase can be paid for and the balance
    // check starts from the same amount.
    Ui().coin = game::UiManager::kFreeCoinAmount * 2;
    Press(At(kGunsUnlock));
    WaitForThePick();
    // Compares ids before and after, so the test needs no knowledge of which gun the random pick
    // will choose.
    std::set<int> gained;
    for (int id : Owned(Inventory().PlayerGuns))
      if (!ownedBefore.count(id)) gained.insert(id);
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_TRUE(lockedBefore.count(*gained.begin())) << "the winner was locked";
    EXPECT_EQ(Locked(guns).size(), lockedBefore.size() - 1);
    EXPECT_EQ(Ui().coin, game::UiManager::kFreeCoinAmount * 2 - guns.CoinNeed);
  }
}

TEST_F(ShopTest, TooFewCoinsBuyNothingAndSayWhy) {
  OpenShop();
  // One coin short of the price of 250, the closest balance that has to be refused.
  Ui().coin = 249;
  Press(At(kGunsUnlock));
  EXPECT_EQ(Ui().coin, 249);
  EXPECT_EQ(Owned(Inventory().PlayerGuns), std::set<int>{0});
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(At("ShopPanel/NotEnoughCoins").ActiveSelf());
  EXPECT_EQ(LastClip(), Clip(ShopPanelManager::kNotEnoughClip));
  EXPECT_EQ(Haptics(HapticType::Medium), 1);
  // The flash is an animation, so the colour is looked at shortly after the press, while it is
  // still away from white.
  Seconds(0.1);
  EXPECT_NE(ShopManager::Instance->CoinText->GetColor(), engine::Color::White()) << "the counter flashes red";
  Press(At("ShopPanel/NotEnoughCoins"));
  EXPECT_FALSE(At("ShopPanel/NotEnoughCoins").ActiveSelf());
}

TEST_F(ShopTest, WithEverythingOwnedTheUnlockTakesNoCoins) {
  for (int id = 0; id < 14; ++id) Inventory().PlayerGuns[id] = true;
  OpenShop();
  Seconds(0.6);
  EXPECT_TRUE(At(std::string(kGunsUnlock) + "/SoldOut").ActiveSelf());
  // Enough for two guns at 250 each, so the unchanged balance comes from having nothing left to
  // sell and not from a lack of coins.
  Ui().coin = 500;
  Press(At(kGunsUnlock));
  EXPECT_EQ(Ui().coin, 500);
  EXPECT_EQ(LastClip(), Clip(ShopPanelManager::kAllOwnedClip));
  Seconds(0.2);
  EXPECT_FALSE(Blocked());
}

TEST_F(ShopTest, OwnedItemsSelectOnAPressAndLockedOnesDoNot) {
  // Ownership is written before the shop opens, so that the relock pass shows these two items as
  // unlocked.
  Inventory().PlayerGuns[2] = true;
  Inventory().PlayerProjectiles[3] = true;
  OpenShop();
  Seconds(0.6);
  Click(Item("GunsPanel", 5));  // locked
  EXPECT_EQ(Inventory().PlayerID, 0);
  EXPECT_EQ(LastClip(), Clip(ShopPanelManager::kLockedClip));
  Click(Item("GunsPanel", 2));
  EXPECT_EQ(Inventory().PlayerID, 2);
  EXPECT_EQ(StoredInt(game::SaveOrLoadManager::PlayerIDTag), 2);
  // A selection moves two sets of objects together: the guns in the inventory's Players and the
  // previews in the shop. In both, the old one has to go off as the new one comes on.
  EXPECT_TRUE(Inventory().Players[2]->ActiveSelf());
  EXPECT_FALSE(Inventory().Players[0]->ActiveSelf());
  EXPECT_TRUE(ShopManager::Instance->ShopGun3D[2]->ActiveSelf());
  EXPECT_FALSE(ShopManager::Instance->ShopGun3D[0]->ActiveSelf());

  Click("ShopPanel/Sheet/RopesTab");
  EXPECT_TRUE(ShopManager::Instance->ShopRope3DPrnt->ActiveSelf());
  EXPECT_FALSE(ShopManager::Instance->ShopGun3DPrnt->ActiveSelf());
  Seconds(0.6);
  Click(Item("RopesPanel", 3));
  Seconds(0.6);
  EXPECT_EQ(Inventory().ProjectileId, 3);
  EXPECT_EQ(StoredInt(game::SaveOrLoadManager::PlayerProjectileIDTag), 3);
  engine::GameObject& rope = ShopManager::Instance->ShopRope3D->GetTransform().GetChild(0)->GetGameObject();
  auto* chain = rope.GetComponent<engine::ChainRenderer>();
  // The rope's id is also its index into AllColor, so rope 3 takes colour 3. Both link templates
  // have to carry it, or the preview would show two colours.
  const engine::Color ropeColor = game::GameManager::instance->AllColor[3];
  for (int k = 0; k < 2; ++k)
    EXPECT_EQ(chain->LinkTemplate(k)->GetComponent<engine::MeshRenderer>()->SharedMaterial()->GetColor(),
              ropeColor);
}

TEST_F(ShopTest, TheFreeCoinButtonGivesCoinsUnlessTheBlockerShows) {
  OpenShop();
  Click("ShopPanel/FreeCoinButton");
  EXPECT_TRUE(Ui().BlockPanelStatus());  // while the coins fly to the counter
  Seconds(3.5);
  // The shop opens with 50 coins, so one press adds 150.
  EXPECT_EQ(Ui().coin, 200);
  EXPECT_EQ(StoredInt(game::SaveOrLoadManager::CoinsTag), 200);
  EXPECT_EQ(ShopManager::Instance->CoinText->GetText(), "200");
  int clicks = 0;
  // Adds 1 for each matching event; the empty default lets records without an "event" field count
  // as 0.
  for (const auto& e : Events()) clicks += e.value("event", "") == "AdsData:ClickOnVideo";
  EXPECT_EQ(clicks, 1);
  Ui().BlockUiPanel(true);
  // Called directly, because a press would be stopped by the blocker before it reached the
  // handler; this checks the handler's own guard.
  ShopManager::Instance->OnFreeCoinBtnClick();
  EXPECT_EQ(Ui().coin, 200);
}

// The value falls from 1 at item 3 to 0 at item 13, but not evenly: a straight line would give
// item 10 a value of 0.3 where 0.12 is expected. The function is static, so no level has to be
// opened.
TEST(ShopScroll, ListsScrollToTheSelectedItem) {
  EXPECT_EQ(ShopManager::GetAutoScrollValue(3), 1);
  EXPECT_EQ(ShopManager::GetAutoScrollValue(7), 0.6f);
  EXPECT_EQ(ShopManager::GetAutoScrollValue(10), 0.12f);
  EXPECT_EQ(ShopManager::GetAutoScrollValue(13), 0);
}

}  // namespace

namespace {

class ShopDragTest : public testsupport::MenuFixture {
 protected:
  engine::Vec2 WindowCentre() {
    return At("ShopPanel/PreviewWindow").GetComponent<engine::ui::RectTransform>()->ScreenBounds().Center();
  }
  // Presses at the start point, then moves in equal steps, one per frame. A drag of {120, 0} over
  // 6 frames visits 20, 40 and so on up to 120, with a motion of 20 queued beside each position.
  // The pointer stays down at the end, so the caller decides when to call Release.
  void Drag(engine::Vec2 from, engine::Vec2 by, int frames) {
    input.Queue({engine::PointerEvent::Kind::Down, 0, from});
    Frames(1);
    for (int k = 1; k <= frames; ++k) {
      input.Queue({engine::PointerEvent::Kind::Move, 0, from + by * (static_cast<float>(k) / frames)});
      input.QueuePointerMotion(by * (1.0f / frames));
      Frames(1);
    }
  }
  void Release(engine::Vec2 at) {
    input.Queue({engine::PointerEvent::Kind::Up, 0, at});
    Frames(2);
  }
};

TEST_F(ShopDragTest, ADragTurnsTheGunAgainstTheMovement) {
  OpenShop();
  engine::Transform& gun = ShopManager::Instance->ShopGun3D[0]->GetTransform();
  const engine::Vec3 before = gun.Forward();
  const engine::Vec2 from = WindowCentre();
  Drag(from, {120, 0}, 6);
  Release(from + engine::Vec2{120, 0});
  const engine::Vec3 after = gun.Forward();
  EXPECT_GT(engine::Vec3::Angle(before, after), 20) << "800 degrees per axis unit and second";
  EXPECT_FALSE(ShopManager::Instance->ShopGun3D[1]->ActiveSelf());
}

TEST_F(ShopDragTest, DraggingTheRopePreviewHoldsItsRingWhileTheRestBobs) {
  OpenShop();
  Click("ShopPanel/Sheet/RopesTab");
  engine::Transform& preview = ShopManager::Instance->ShopRope3D->GetTransform();
  // Child 0 of the same preview holds the rope's chain; the ring and the centre follow it, so this
  // test depends on the order of the children.
  engine::Transform& ring = *preview.GetChild(1);
  engine::Transform& centre = *preview.GetChild(2);
  const engine::Vec2 from = WindowCentre();
  Drag(from, {0, 4}, 2);
  // Taken after the last move while the pointer is still held, so a change from here on comes from
  // the bobbing and not from the drag.
  const engine::Vec3 ringAt = ring.Position(), centreAt = centre.Position();
  Seconds(0.1);
  EXPECT_EQ(ring.Position(), ringAt) << "the ring's bobbing (92) is paused";
  EXPECT_NE(centre.Position(), centreAt) << "the other bobbing (93) goes on";
  // Letting go has to start the ring's bobbing again, which the last check sees as a changed
  // position.
  Release(from);
  Seconds(0.1);
  EXPECT_NE(ring.Position(), ringAt);
}

}  // namespace
