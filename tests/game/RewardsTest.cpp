/*
 * Plays levels through to their win and checks what each way of taking the reward pays, stores and
 * opens next. Win brings up the win panel, a test presses a button on it, and Seconds or Frames
 * then carry the game through the coin flight to the next panel or scene. Whether a plain reward
 * moves on or opens the gift hangs on a draw from the global random generator, so the test of that
 * choice seeds it shortly before the draw. Stored values are read straight from the save store,
 * and loops that need a fresh profile wipe that store first. The remaining tests cover free coins,
 * the shop button, the parsing of gun offers and the direct opening of panels.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/PanelOpener.h"
#include "content/art/Sprites.h"
#include "content/sound/ClipBank.h"
#include "engine/core/Random.h"
#include "engine/haptics/HapticSystem.h"
#include "engine/render/Camera.h"
#include "engine/save/DefaultSaveStore.h"
#include "game/feedback/AudioManager.h"
#include "game/flow/RunTimeUsed.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/flow/TakeNewGun.h"
#include "game/player/RotatorD.h"
#include "game/progression/GiftPanelManager.h"
#include "game/progression/PlayerManager.h"
#include "tests/game/LevelFixture.h"

using namespace engine;
using game::GiftPanelManager;
using game::PlayerManager;
using game::SaveOrLoadManager;
using game::TakeNewGun;
using game::UiManager;

namespace {

// Four short levels without enemies; LEVEL 4 offers gun 3.
class Rewards : public testsupport::LevelFixture {
 protected:
  // Has to agree with the offer in the level files loaded below, because ownership and the stored
  // gun id are compared with it.
  static constexpr int kOfferedGun = 3;

  // The base set-up comes first, as the engine is used right after it. The levels are found
  // through __FILE__, in a directory beside this source, so the sources must be present where the
  // test runs.
  void SetUp() override {
    LevelFixture::SetUp();
    const auto directory = std::filesystem::path(__FILE__).parent_path() / "reward_levels";
    engine.SetBuildList(game::LevelScene::BuildList(game::LevelFile::LoadDirectory(directory), data.Path()));
  }

  // Opens the level, plays it and wins it at once; the coin buttons are up 2.125 s after the win panel,
  // which on the boss level comes after the rescue.
  void Win(int level, bool waitForPlainButton = true) {
    Open(level);
    Settle();
    Press(*Ui().playBtn);
    Seconds(0.25);
    Ui().LevelFinish(1);
    // At most 360 frames are stepped, and the loop stops at the first frame that shows the panel,
    // so levels without a rescue do not wait for the longest one.
    constexpr int kLongestRescue = 6 * 60;
    for (int i = 0; i < kLongestRescue && !PanelShown(UiManager::kWinPanel); ++i) Frames(1);
    // ASSERT_TRUE returns only from Win, which therefore has to return void; after a failure here
    // the calling test still runs on.
    ASSERT_TRUE(PanelShown(UiManager::kWinPanel)) << "no win panel after the win";
    if (waitForPlainButton) Seconds(2.2);
    // Forgets the buzzes of the level and the win, so that Haptics counts from the test's own
    // press.
    HapticSystem::Get().ClearRecord();
  }

  // Gives -1 for a missing key, which keeps a value that was never stored apart from a stored 0.
  static int StoredInt(const char* tag) {
    const std::string key = SaveOrLoadManager::Key(tag);
    return DefaultSaveStore().HasKey(key) ? DefaultSaveStore().LoadInt(key) : -1;
  }
  static int Haptics(HapticType type) {
    int n = 0;
    for (const HapticEvent& e : HapticSystem::Get().Played()) n += e.type == type;
    return n;
  }
  static AudioClipPtr LastClip() { return game::AudioManager::instance->audioSource->Clip(); }
  static AudioClipPtr Clip(int id) { return game::ClipBank::Shared().Clip(id); }
  // Counts over the whole test. Wiping the save store does not reset the events, so loops compare
  // with an earlier count or with the number of passes made.
  int VideoClicks() {
    int n = 0;
    for (const auto& e : Events()) n += e["category"] == "design" && e["event"] == "AdsData:ClickOnVideo";
    return n;
  }
  static GameObject& WinButton(const char* name) {
    return Ui()
        .UiPanel[UiManager::kWinPanel]
        ->GetTransform()
        .Find(std::string("Content/") + name)
        ->GetGameObject();
  }
  // A coin image counts while it is active and has a scale above zero; an active image shrunk to
  // nothing is left out.
  static int CoinsFlying() {
    int n = 0;
    for (const auto& coin : Ui().coins) n += coin->ActiveSelf() && coin->GetTransform().LocalScale().x > 0;
    return n;
  }
  // Picks children by position, so callers depend on sibling order: on the new gun panel child 2
  // is the claim and child 3 the skip, and on the gift panel child 3 is the decline.
  static GameObject& Child(GameObject& parent, int index) {
    return parent.GetTransform().GetChild(index)->GetGameObject();
  }
  static GameObject& GiftPanel() { return *Ui().UiPanel[UiManager::kGiftPanel]; }
  static GameObject& NewGunPanel() { return *Ui().NewGunUiPanel; }

  // Runs the coin flight of `coins` images to the draw at its end, which is made with `seed`.
  void FinishFlightWithSeed(int coins, uint64_t seed) {
    // Waits until just before the draw, seeds, and then runs the quarter second in which the draw
    // falls. Seeding earlier would let any other draw from the global generator shift the
    // sequence.
    Seconds(coins * 0.05 + 1.9);
    Random::Global().Seed(seed);
    Seconds(0.25);
  }
  // What the end of a plain reward draws with `seed`: odd moves on.
  static bool MovesOn(uint64_t seed) {
    // Repeats the game's draw on a generator of its own, leaving the global one untouched. The
    // forecast holds only while the game's draw is the first after seeding and uses the same range
    // and parity rule.
    Random r;
    r.Seed(seed);
    return r.Range(0, 100) % 2 == 1;
  }
  // Tries seeds from 1 upwards without a limit; with odd and even draws about equally likely, a
  // match turns up after a few.
  static uint64_t SeedThat(bool movesOn) {
    for (uint64_t seed = 1;; ++seed)
      if (MovesOn(seed) == movesOn) return seed;
  }
  void LevelChange() { Seconds(0.8); }
};

}  // namespace

// A fresh profile starts with 50 coins and the plain reward adds 25, hence 75 at the end. Both
// outcomes of the draw are played, each from a wiped profile.
TEST_F(Rewards, ThePlainRewardCountsUpHalfTheCoinsAndThenMovesOnOrOpensTheGift) {
  for (bool movesOn : {true, false}) {
    SCOPED_TRACE(movesOn ? "moves on" : "opens the gift");
    DefaultSaveStore().DeleteAll();
    Win(1);
    EXPECT_TRUE(Ui()._normalCoinBtn->Interactable());
    Press(WinButton("NormalCoinButton"));
    EXPECT_TRUE(Ui().BlockPanelStatus());
    EXPECT_TRUE(Shown(Ui().CoinParent));
    EXPECT_EQ(LastClip(), Clip(21));
    EXPECT_TRUE(Ui().CoinCollecting);
    // By 0.6 s the whole half of the images is in the air while the counter is still on its way
    // from 50 to 75.
    Seconds(0.6);
    EXPECT_EQ(CoinsFlying(), Ui().coinLen / 2);
    EXPECT_GT(Ui().coin, 50);
    EXPECT_LT(Ui().coin, 75);  // counting up
    EXPECT_EQ(Ui().CoinUITxt->GetText(), std::to_string(Ui().coin));
    Seconds(1.6);
    EXPECT_EQ(Ui().coin, 75);
    // The balance is in the store before the draw is made, so it is kept whichever way the draw
    // goes.
    EXPECT_EQ(StoredInt(SaveOrLoadManager::CoinsTag), 75);
    // the press's own buzz, then one per coin reaching the counter
    EXPECT_EQ(Haptics(HapticType::Light), 1 + Ui().coinLen / 2);
    EXPECT_EQ(LastClip(), Clip(27));

    // 2.2 s after the press the count is complete but the draw is still to come; it falls within
    // the next half second.
    Random::Global().Seed(SeedThat(movesOn));
    Seconds(0.5);
    EXPECT_FALSE(Ui().CoinCollecting);
    EXPECT_EQ(VideoClicks(), 0);
    LevelChange();
    if (movesOn) {
      EXPECT_EQ(SceneName(), "LEVEL 2");
      EXPECT_EQ(StoredInt(SaveOrLoadManager::LevelTag), 2);
    } else {
      // The gift opens inside the same scene, so the level stays 1 until the gift is dealt with.
      EXPECT_EQ(SceneName(), "LEVEL 1");
      EXPECT_TRUE(PanelShown(UiManager::kGiftPanel));
      EXPECT_FALSE(PanelShown(UiManager::kWinPanel));
      EXPECT_FALSE(Ui().BlockPanelStatus());
    }
  }
}

// Runs with one seed that would move a plain reward on and one that would open the gift; both must
// end in LEVEL 3. The extra reward adds 125 to the starting 50, which gives 175.
TEST_F(Rewards, TheExtraRewardWorksAtOnceTakesEveryImageAndNeverLeadsToTheGift) {
  for (uint64_t seed : {SeedThat(true), SeedThat(false)}) {
    DefaultSaveStore().DeleteAll();
    Win(2, false);
    const int clicksBefore = VideoClicks();
    Press(WinButton("ExtraCoinButton"));  // before the plain button shows
    EXPECT_TRUE(Ui().Take5xCoin);
    EXPECT_EQ(VideoClicks(), clicksBefore + 1);
    // Presses while the coins fly do nothing: the blocker takes them, and the handlers refuse.
    Press(WinButton("ExtraCoinButton"));
    Ui().OnExtraCoinClick();
    Ui().OnNormalCoinClick();
    EXPECT_EQ(VideoClicks(), clicksBefore + 1);
    Seconds(1.2);
    EXPECT_EQ(CoinsFlying(), Ui().coinLen);
    // Zero images are passed because 1.2 s of the flight have already been waited for, so the seed
    // is set about 3.1 s after the press.
    FinishFlightWithSeed(0, seed);
    EXPECT_EQ(Ui().coin, 175);
    EXPECT_EQ(StoredInt(SaveOrLoadManager::CoinsTag), 175);
    LevelChange();
    EXPECT_EQ(SceneName(), "LEVEL 3");
  }
}

// A claim grants the gun and stores its id at once, while the running level keeps gun 0; the new
// id is in use only after the next scene has loaded.
TEST_F(Rewards, ADueGunOfferIsClaimedForTheNextLevel) {
  Win(4);
  Press(WinButton("NormalCoinButton"));
  Seconds(3.4);  // the flight, 2 s, then the fade down
  EXPECT_TRUE(Shown(Ui().NewGunUiPanel));
  TakeNewGun& offer = *TakeNewGun::Instance;
  EXPECT_TRUE(Child(offer.GetGameObject(), 0).ActiveSelf());
  EXPECT_TRUE(Child(offer.GetGameObject(), 1).ActiveSelf());
  EXPECT_FALSE(PanelShown(UiManager::kInPlayPanel));
  EXPECT_EQ(Ui()._canvas->Mode(), ui::RenderMode::ScreenSpaceCamera);
  // With the canvas drawn after the offer's own camera, the panel's buttons lie over the picture
  // from that camera.
  EXPECT_TRUE(Ui()._canvas->DrawsAfter(*offer._newItemCamera));
  GameObject& skip = Child(NewGunPanel(), 3);
  EXPECT_FALSE(skip.ActiveSelf());  // offered after 4 s only

  const int hintCount = game::RunTimeUsed::Instance->upgradeHintCount;
  Press(Child(NewGunPanel(), 2));
  EXPECT_EQ(LastClip(), Clip(24));
  EXPECT_EQ(Haptics(HapticType::Heavy), 1);
  EXPECT_EQ(VideoClicks(), 2);  // the claim, and the level skip it runs
  EXPECT_TRUE(PlayerManager::Instance->HasThisGun(kOfferedGun));
  EXPECT_EQ(StoredInt(SaveOrLoadManager::PlayerIDTag), kOfferedGun);
  EXPECT_EQ(PlayerManager::Instance->PlayerID, 0);  // from the next level on
  EXPECT_EQ(game::RunTimeUsed::Instance->upgradeHintCount, hintCount + 2);
  LevelChange();
  EXPECT_EQ(SceneName(), "LEVEL 1");  // the last level wraps, once
  // A second scene change set off by the same claim would show up within these frames.
  Frames(5);
  EXPECT_EQ(SceneName(), "LEVEL 1");
  EXPECT_EQ(PlayerManager::Instance->PlayerID, kOfferedGun);
  EXPECT_TRUE(PlayerManager::Instance->GetPlayer()->ActiveSelf());
}

TEST_F(Rewards, ASkippedGunOfferStaysUnownedAndAnOwnedGunIsNotOffered) {
  Win(4);
  Press(WinButton("ExtraCoinButton"));
  // Stepping frame by frame pins down when the panel appears, and the four seconds are measured
  // from there: the skip is still hidden at 3.9 s and visible at 4.1 s.
  for (int i = 0; i < 600 && !Shown(Ui().NewGunUiPanel); ++i) Frames(1);
  ASSERT_TRUE(Shown(Ui().NewGunUiPanel));
  GameObject& skip = Child(NewGunPanel(), 3);
  Seconds(3.9);
  EXPECT_FALSE(skip.ActiveSelf());
  Seconds(0.2);
  EXPECT_TRUE(skip.ActiveSelf());
  Press(skip);
  EXPECT_EQ(VideoClicks(), 2);  // the extra coins and the skip
  EXPECT_FALSE(Shown(Ui().NewGunUiPanel));
  EXPECT_FALSE(TakeNewGun::Instance->GetGameObject().ActiveSelf());
  EXPECT_EQ(Ui()._canvas->Mode(), ui::RenderMode::ScreenSpaceOverlay);
  EXPECT_FALSE(PlayerManager::Instance->HasThisGun(kOfferedGun));
  LevelChange();
  EXPECT_EQ(SceneName(), "LEVEL 1");
  EXPECT_EQ(PlayerManager::Instance->PlayerID, 0);

  // Once the gun is owned the level moves straight on after the extra reward.
  DefaultSaveStore().DeleteAll();
  // Written after the wipe and before the level opens, so that the loading scene already finds gun
  // 3 owned.
  DefaultSaveStore().SaveIntBoolMap(SaveOrLoadManager::Key(SaveOrLoadManager::PlayerGunsTag),
                                    {{0, true}, {kOfferedGun, true}});
  Win(4, false);
  Press(WinButton("ExtraCoinButton"));
  Seconds(3);
  EXPECT_FALSE(Shown(Ui().NewGunUiPanel));
  LevelChange();
  EXPECT_EQ(SceneName(), "LEVEL 1");
}

TEST_F(Rewards, TheGiftPaysFiftyToOneHundredFortyCoinsAndMovesOn) {
  std::set<int> amounts;
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    DefaultSaveStore().DeleteAll();
    Win(1, false);
    // Opens the gift without collecting a win reward, so the balance is still the starting 50 when
    // the claim adds to it.
    Ui().FadeBackToMenu(2);
    Frames(2);
    GiftPanelManager& gift = *GiftPanelManager::Instance;
    EXPECT_EQ(Ui()._canvas->Mode(), ui::RenderMode::ScreenSpaceCamera);
    EXPECT_TRUE(gift.GiftItems->ActiveSelf());
    EXPECT_EQ(gift.CoinHolderTXT->GetText(), "50");
    Seconds(1);
    Random::Global().Seed(seed);
    Press(gift.ClaimBtn->GetGameObject());
    EXPECT_TRUE(gift.claimClicked);
    EXPECT_TRUE(Ui().BlockPanelStatus());
    EXPECT_FALSE(gift.giftRotator->IsActiveAndEnabled());
    // Called directly because the blocker is up and would take a press before it reached the
    // button.
    gift.OnClaimGiftClick();  // a second claim does nothing
    Seconds(0.7);
    EXPECT_TRUE(gift.openPrt->ActiveSelf());
    const std::string title = gift.GiftTitle->GetText();
    // stoi stops at the first character that is not a digit, so a title of 70 Coins ! gives 70;
    // the next check then compares the whole title.
    const int amount = std::stoi(title);
    EXPECT_EQ(title, std::to_string(amount) + " Coins !");
    EXPECT_TRUE(amount >= 50 && amount <= 140 && amount % 10 == 0) << amount;
    amounts.insert(amount);
    Seconds(1.1);
    // Gifts below 70 send half the images and larger ones send all: 60 gives coinLen / 2, 70 gives
    // coinLen.
    EXPECT_EQ(CoinsFlying(), amount < 70 ? Ui().coinLen / 2 : Ui().coinLen);
    Seconds(1.6);
    EXPECT_FALSE(Child(GiftPanel(), 3).ActiveSelf());  // claimed in time: never offered
    EXPECT_EQ(gift.CoinHolderTXT->GetText(), std::to_string(50 + amount));
    EXPECT_EQ(StoredInt(SaveOrLoadManager::CoinsTag), 50 + amount);
    EXPECT_EQ(VideoClicks(), static_cast<int>(seed));  // one per claim
    LevelChange();
    EXPECT_EQ(SceneName(), "LEVEL 2");
  }
  // A gift of one fixed amount would pass every check inside the loop, so the three seeds must
  // yield at least two different amounts.
  EXPECT_GT(amounts.size(), 1u);
}

TEST_F(Rewards, DecliningTheGiftIsOfferedAfterFourSecondsAndPaysNothing) {
  Win(3, false);
  Ui().FadeBackToMenu(2);
  Seconds(3.9);
  GameObject& decline = Child(GiftPanel(), 3);
  EXPECT_FALSE(decline.ActiveSelf());
  Seconds(0.3);
  EXPECT_TRUE(decline.ActiveSelf());
  Press(decline);
  EXPECT_EQ(VideoClicks(), 1);
  EXPECT_FALSE(GiftPanelManager::Instance->GiftItems->ActiveSelf());
  LevelChange();
  EXPECT_EQ(SceneName(), "LEVEL 4");
  EXPECT_EQ(StoredInt(SaveOrLoadManager::CoinsTag), 50);
}

// Two collections, one from the shop and one from elsewhere, raise the starting 50 to 350. Both
// pay and both refresh the shop text, but only the first may change its colour on the way.
TEST_F(Rewards, FreeCoinsFlashTheShopTextOnlyFromTheShop) {
  Open(1);
  Settle();
  ui::Text* shopText = Ui().ShopCoinText.Get();
  ASSERT_TRUE(shopText);
  const Color white = shopText->GetColor();
  for (bool fromShop : {true, false}) {
    SCOPED_TRACE(fromShop ? "shop" : "upgrade panel");
    Ui().CoinCollecct(fromShop);
    EXPECT_TRUE(Ui().BlockPanelStatus());
    Seconds(0.25);
    EXPECT_EQ(shopText->GetColor() != white, fromShop);
    Seconds(3.5);
    EXPECT_EQ(shopText->GetText(), std::to_string(Ui().coin));
    EXPECT_EQ(shopText->GetColor(), white);
    EXPECT_FALSE(Ui().BlockPanelStatus());
  }
  EXPECT_EQ(Ui().coin, 350);
  EXPECT_EQ(StoredInt(SaveOrLoadManager::CoinsTag), 350);
}

TEST_F(Rewards, TheShopButtonPulsesFasterFromOneHundredFiftyCoins) {
  for (int coins : {149, 150}) {
    // Stored before the scene opens, since the balance is read from the profile as the level
    // loads. The two values sit on either side of the threshold.
    DefaultSaveStore().SaveInt(SaveOrLoadManager::Key(SaveOrLoadManager::CoinsTag), coins);
    Open(1);
    Settle();
    Transform& button = Ui().shopBtn->GetTransform();
    const float start = button.LocalScale().x;
    Seconds(0.3);
    const float grown = button.LocalScale().x - start;
    // The bounds leave a gap between 0.02 and 0.04, so a growth in between fails for both balances
    // and the two speeds stay clearly apart.
    if (coins >= 150)
      EXPECT_GT(grown, 0.04f);
    else
      EXPECT_LT(grown, 0.02f);
  }
}

TEST(LevelFileNewGun, ABossLevelMayOfferAGunByItsId) {
  // The offer is pasted in as raw JSON, which lets a row pass a negative number or a quoted
  // string. The file name follows the level because error messages begin with it.
  auto parse = [](int level, const std::string& offer) {
    return game::LevelFile::Parse(R"({"format": 1, "level": )" + std::to_string(level) + R"(,
      "camera": {"position": [0, 7, -10], "rotation": [22, 0, 0]},
      "environment": {"platforms": [{"position": [0, -0.5, 6], "size": [8, 1, 14]}]},
      "route": [[0, 0, 0], [0, 0, 12]], "newGun": )" +
                                      offer + "}",
                                  "level_0" + std::to_string(level) + ".json");
  };
  EXPECT_EQ(parse(4, "3").newGun, 3);
  EXPECT_EQ(parse(8, "13").newGun, 13);
  const struct {
    int level;
    const char* offer;
    const char* message;
  } bad[] = {
      {3, "3", "level_03.json: newGun: only a boss level (a multiple of 4) offers a new gun, not level 3"},
      {4, "14", "level_04.json: newGun: must be a gun id, 0 to 13, got 14"},
      {4, "-1", "level_04.json: newGun: must be from 0"},
      {4, "\"gold\"", "level_04.json: newGun: expected a whole number"}};
  for (const auto& c : bad) {
    try {
      parse(c.level, c.offer);
      ADD_FAILURE() << c.offer << " was accepted";
    } catch (const game::LevelFileError& e) {
      // Looks for the expected text anywhere in the message, so the parser may add more around it.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(Rewards, OpenReachesTheGiftTheOfferAndThePicker) {
  // Each row pairs a panel's name with a level on which it can appear; newgun needs level 4, the
  // one that carries an offer.
  const struct {
    const char* panel;
    int level;
    std::function<bool()> shown;
  } cases[] = {
      {"gift", 1, [] { return PanelShown(UiManager::kGiftPanel); }},
      {"newgun", 4, [] { return Shown(Ui().NewGunUiPanel); }},
      {"reward", 2, [] { return Shown(Ui().RandomItemPanel); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    DefaultSaveStore().DeleteAll();
    // Added before the level opens so that it is in place from the first frame. The lookup's
    // result is dereferenced at once, so the name must be one that FindOpenablePanel knows.
    const app::PanelOpener& opener = engine.AddModule<app::PanelOpener>(*app::FindOpenablePanel(c.panel));
    Open(c.level);
    // The opening cutscene of level 1, and the rescue after the boss level's win, come first.
    constexpr int kLongestWay = 20 * 60;
    for (int i = 0; i < kLongestWay && !(opener.Done() && c.shown()); ++i) Frames(1);
    EXPECT_TRUE(opener.Done());
    Seconds(5);  // longer than the rescue: nothing of the win comes back over the panel
    EXPECT_TRUE(c.shown());
    EXPECT_FALSE(PanelShown(UiManager::kWinPanel));
  }
}
