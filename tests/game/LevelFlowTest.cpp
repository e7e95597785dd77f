/*
 * Plays whole stretches of the headless game: a test opens a level, waits with Settle for the
 * start screen, then presses buttons or calls the end-of-level methods. Results are read from what
 * the game leaves behind: the scene name, the stored profile, the analytics log, the played
 * haptics and the last clip. Winning and losing are triggered by direct calls, so no test has to
 * steer the player. Order matters, because Ui() and the manager instances are dereferenced
 * unchecked and need a scene that is set up, and a level change needs the fade to run out before
 * the new scene can be inspected.
 */
#include <gtest/gtest.h>

#include "content/sound/ClipBank.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/haptics/HapticSystem.h"
#include "engine/save/DefaultSaveStore.h"
#include "engine/services/Attribution.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/VibrationManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunTimeUsed.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/services/AttributionInstance.h"
#include "game/services/KX_AppConfigInit.h"
#include "tests/game/LevelFixture.h"

using namespace engine;
using game::GameManager;
using game::RunTimeUsed;
using game::SaveOrLoadManager;
using game::UiManager;

namespace {

class LevelFlow : public testsupport::LevelFixture {
 protected:
  // The fade of a level change is 0.6 s; the scene changes at the end of the frame it ends in.
  void LevelChange() { Seconds(0.7); }

  // Needs a settled start screen. The 0.25 s outlasts the 0.2 s between the press and the start of
  // play.
  void Play() {
    Press(*Ui().playBtn);
    Seconds(0.25);
  }

  // Returns -1 for a missing key, so "never stored" differs from a stored 0.
  static int StoredInt(const char* tag) {
    const std::string key = SaveOrLoadManager::Key(tag);
    return DefaultSaveStore().HasKey(key) ? DefaultSaveStore().LoadInt(key) : -1;
  }
  // Counts everything played so far, not since the last call, so expected values are running
  // totals.
  static int Haptics(HapticType type) {
    int n = 0;
    for (const HapticEvent& e : HapticSystem::Get().Played()) n += e.type == type;
    return n;
  }
  static AudioClipPtr LastClip() { return game::AudioManager::instance->audioSource->Clip(); }
  // The path must match the lose panel's hierarchy, as the result of Find is used directly.
  static GameObject& RestartButton() {
    return Ui().UiPanel[UiManager::kLosePanel]->GetTransform().Find("Content/RestartButton")->GetGameObject();
  }
};

}  // namespace

TEST_F(LevelFlow, FreshStartPlaysAndWinsIntoTheNextLevel) {
  Open(1);
  Settle();
  EXPECT_TRUE(PanelShown(UiManager::kFirstPanel));
  EXPECT_EQ(Ui().LevelTxt[0]->GetText(), "1/4");
  EXPECT_EQ(Ui().LevelTxt[1]->GetText(), "Level 1");
  EXPECT_EQ(Ui().CoinUITxt->GetText(), "50");  // the first start's gift, stored at once
  EXPECT_EQ(StoredInt(SaveOrLoadManager::CoinsTag), 50);
  EXPECT_EQ(Ui().LosePranceUI->GetSprite(), Ui().PranceSprite[0]);

  Press(*Ui().playBtn);
  EXPECT_FALSE(PanelShown(UiManager::kInPlayPanel));  // play starts 0.2 s after the press
  EXPECT_FALSE(Shown(Ui().playBtn));
  Seconds(0.25);
  EXPECT_TRUE(PanelShown(UiManager::kInPlayPanel));
  EXPECT_FALSE(PanelShown(UiManager::kStartOverlay));
  EXPECT_FALSE(GameObject::Find("ShopCamera"));
  // The start event is logged when play begins.
  EXPECT_EQ(Progressions(), std::vector<std::string>{"start level001"});

  Ui().LevelFinish(1);  // the route walker has reached the end of the route
  EXPECT_TRUE(Ui().FinishGame);
  EXPECT_TRUE(PanelShown(UiManager::kWinPanel));
  EXPECT_FALSE(PanelShown(UiManager::kInPlayPanel));
  EXPECT_TRUE(Shown(Ui().FinishPrt));
  EXPECT_TRUE(GameObject::Find("ShopCamera"));
  EXPECT_EQ(LastClip(), game::ClipBank::Shared().Clip(19));
  EXPECT_EQ(Haptics(HapticType::Heavy), 2);  // the win panel and the level end each buzz
  EXPECT_EQ(Progressions(), (std::vector<std::string>{"start level001", "complete level001"}));
  // Passes if either half is false: right after the win the button may be shown or interactable,
  // but not both.
  EXPECT_FALSE(Ui()._normalCoinBtn->Interactable() && Ui()._normalCoinBtn->GetTransform().LocalScale().x > 0);
  Seconds(2.3);
  EXPECT_TRUE(Ui()._normalCoinBtn->Interactable());
  EXPECT_NEAR(Ui()._normalCoinBtn->GetTransform().LocalScale().x, 1, 1e-4);

  // The blocking panel is up at once while the scene changes only after the fade, so it is checked
  // before LevelChange.
  Ui().OnFinishBtnClick(true);  // what the end of the coin reward does
  EXPECT_TRUE(Ui().BlockPanelStatus());
  LevelChange();
  EXPECT_EQ(SceneName(), "LEVEL 2");
  EXPECT_EQ(StoredInt(SaveOrLoadManager::LevelTag), 2);
  EXPECT_EQ(StoredInt(SaveOrLoadManager::PowerLeftTag), 0);
  EXPECT_EQ(RunTimeUsed::Instance->upgradeHintCount, 1);
  EXPECT_FALSE(RunTimeUsed::Instance->demo);
  EXPECT_TRUE(RunTimeUsed::Instance->RndItemChance);
  // Ui() reads the static instance on each call, so from here on it must be the new scene's start
  // screen that answers.
  Settle();
  EXPECT_EQ(Ui().LevelTxt[0]->GetText(), "2/4");
  EXPECT_TRUE(Shown(Ui().ShopHint));  // level 2 of a group points at the shop
}

// Follows two losses in a row. After the first restart LoseTime is 1 and no hint shows; after the
// second the hint shows and LoseTime is back at 0.
TEST_F(LevelFlow, LossRestartsTheLevelSkippingItsCutsceneAndCountsTheLosses) {
  Open(1);
  Settle();
  EXPECT_TRUE(Ui().hasDemo);  // level 1 opens a group: a cutscene level played fresh
  // The level reached by the second restart shows the upgrade hint and starts counting losses again.
  const int loseTimeAtStart[] = {1, 0};
  for (int attempt = 1; attempt <= 2; ++attempt) {
    Play();
    GameManager::instance->LoseGame();
    // The second call must change nothing: the totals at the end allow one fail event and one
    // heavy buzz per attempt.
    GameManager::instance->LoseGame();  // two enemies touching the player in one frame
    EXPECT_TRUE(PanelShown(UiManager::kLosePanel));
    EXPECT_TRUE(Ui().FinishGame);
    EXPECT_EQ(LastClip(), game::ClipBank::Shared().Clip(20));
    // Stops time and sound as a pause would. The button must still react with time stopped, and
    // the restart must undo both, or the next level would start frozen and silent.
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    Press(RestartButton());
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(AudioListener::Paused());
    LevelChange();
    EXPECT_EQ(SceneName(), "LEVEL 1");
    // A restart leaves this flag true, while the win in the first test leaves it false.
    EXPECT_TRUE(RunTimeUsed::Instance->demo);
    Settle();
    EXPECT_FALSE(Ui().hasDemo);  // the restarted level skips its cutscene
    EXPECT_EQ(RunTimeUsed::Instance->LoseTime, loseTimeAtStart[attempt - 1]);
    EXPECT_EQ(Shown(Ui().UpgradeHint), attempt == 2);
  }
  EXPECT_EQ(RunTimeUsed::Instance->upgradeHintCount, 0);
  // The log ends with a fail because play is not pressed after the second restart.
  EXPECT_EQ(Progressions(),
            (std::vector<std::string>{"start level001", "fail level001", "start level001", "fail level001"}));
  EXPECT_EQ(Haptics(HapticType::Heavy), 2);               // one per loss
  EXPECT_EQ(StoredInt(SaveOrLoadManager::LevelTag), -1);  // a restart stores no level
}

// The build list holds two levels, so the level after 2 is 1, and that wrapped number is what gets
// stored.
TEST_F(LevelFlow, WinningTheLastLevelWrapsToLevelOne) {
  Open(2);
  Settle();
  Ui().OnFinishBtnClick(true);
  LevelChange();
  EXPECT_EQ(SceneName(), "LEVEL 1");
  EXPECT_EQ(StoredInt(SaveOrLoadManager::LevelTag), 1);
}

// A stored level wins over the one opened: with 1 stored, opening LEVEL 2 leads to LEVEL 1.
// Nothing stored (-1) keeps the opened level, and 9, past the two levels, ends in LEVEL 1.
TEST_F(LevelFlow, TheStoredLevelRedirectsTheFirstFrame) {
  struct Case {
    int stored;
    int opened;
    const char* expected;
  } cases[] = {
      {-1, 1, "LEVEL 1"}, {2, 1, "LEVEL 2"}, {1, 1, "LEVEL 1"}, {1, 2, "LEVEL 1"}, {9, 1, "LEVEL 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", opened LEVEL " + std::to_string(c.opened));
    // Clears what the previous case stored, which would otherwise redirect the case that stores
    // nothing.
    DefaultSaveStore().DeleteKey(SaveOrLoadManager::Key(SaveOrLoadManager::LevelTag));
    if (c.stored != -1)
      DefaultSaveStore().SaveInt(SaveOrLoadManager::Key(SaveOrLoadManager::LevelTag), c.stored);
    Open(c.opened);
    Frames(1);
    EXPECT_EQ(SceneName(), c.expected);
    Frames(3);  // the level reached finds its own number stored and stays
    EXPECT_EQ(SceneName(), c.expected);
  }
}

// The loss test shows that playing and restarting store no level, so the 2 read here comes from
// quitting.
TEST_F(LevelFlow, QuittingStoresTheLevelBeingPlayed) {
  Open(2);
  Settle();
  Play();
  engine.Quit();
  data.Reopen();
  EXPECT_EQ(StoredInt(SaveOrLoadManager::LevelTag), 2);
}

// Each case changes one stored value and checks all the outputs, so a setting that leaks into
// another is caught. A stored 0 must show as "0" and not bring back the gift of 50. The sound and
// vibration flags are stored inverted: true means off.
TEST_F(LevelFlow, TheStoredProfileSetsUpTheStartScreen) {
  struct Case {
    const char* name;
    std::function<void()> store;
    const char* coins;
    float listenerVolume;
    bool vibrate;
  } cases[] = {
      {"fresh", [] {}, "50", 1, true},
      {"no coins left",
       [] { DefaultSaveStore().SaveInt(SaveOrLoadManager::Key(SaveOrLoadManager::CoinsTag), 0); }, "0", 1,
       true},
      {"sound off",
       [] { DefaultSaveStore().SaveBool(SaveOrLoadManager::Key(SaveOrLoadManager::SoundTag), true); }, "50",
       0, true},
      {"vibration off",
       [] { DefaultSaveStore().SaveBool(SaveOrLoadManager::Key(SaveOrLoadManager::VibrateTag), true); }, "50",
       1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty profile; otherwise the coins of the first case would carry
    // over.
    DefaultSaveStore().DeleteAll();
    c.store();
    Open(1);
    Settle();
    EXPECT_EQ(Ui().CoinUITxt->GetText(), c.coins);
    EXPECT_EQ(AudioListener::Volume(), c.listenerVolume);
    EXPECT_EQ(game::VibrationManager::instance->VibrateEnable, c.vibrate);
    // Colour 0 marks a setting that is on, colour 1 one that is off.
    EXPECT_EQ(Ui().soundUI->GetColor(), Ui().toggleColor[c.listenerVolume == 1 ? 0 : 1]);
    EXPECT_EQ(Ui().vibrateUI->GetColor(), Ui().toggleColor[c.vibrate ? 0 : 1]);
  }
}

TEST_F(LevelFlow, TheServicesAndCountersStartOncePerRun) {
  Open(1);
  Settle();
  auto* config = game::KX_AppConfigInit::instance;
  auto* attribution = game::AttributionInstance::instance;
  // These pointers are kept to compare with the instances found after the level change.
  RunTimeUsed* counters = RunTimeUsed::Instance;
  ASSERT_TRUE(config && attribution && counters);
  Attribution* sdk = attribution->GetTransform().GetChild(0)->GetGameObject().GetComponent<Attribution>();
  EXPECT_TRUE(sdk->Recorded()) << sdk->Error();
  Ui().OnFinishBtnClick(true);
  LevelChange();
  ASSERT_EQ(SceneName(), "LEVEL 2");
  // Gives the second scene's duplicates a frame to be removed before they are counted.
  Frames(1);
  EXPECT_EQ(game::KX_AppConfigInit::instance, config);
  EXPECT_EQ(game::AttributionInstance::instance, attribution);
  EXPECT_EQ(RunTimeUsed::Instance, counters);
  // Counts the three components over both the active and the persistent scene. One of each gives
  // 3; a surviving duplicate would give 4 or more.
  int copies = 0;
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
    for (GameObject* o : scene->AllObjects())
      copies += (o->GetComponent<game::KX_AppConfigInit>() != nullptr) +
                (o->GetComponent<game::AttributionInstance>() != nullptr) +
                (o->GetComponent<RunTimeUsed>() != nullptr);
  EXPECT_EQ(copies, 3);  // the second scene's copies are gone
}

TEST_F(LevelFlow, TheStartScreensSkipButtonMovesOnToTheNextLevel) {
  Open(1);
  Settle();
  Press(Ui().Items->GetTransform().Find("SkipButton")->GetGameObject());
  EXPECT_TRUE(Ui().BlockPanelStatus());
  int clicks = 0;
  // The category is tested first so that "event" is read only from design events: reading a
  // missing key of a const JSON object is not allowed.
  for (const auto& e : Events()) clicks += e["category"] == "design" && e["event"] == "AdsData:ClickOnVideo";
  EXPECT_EQ(clicks, 1);
  LevelChange();
  EXPECT_EQ(SceneName(), "LEVEL 2");
  // The skipped level counts as passed: the next number is stored although play never began.
  EXPECT_EQ(StoredInt(SaveOrLoadManager::LevelTag), 2);
}
