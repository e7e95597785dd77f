/*
 * Drives the settings switches and the pause button through simulated presses and checks what
 * reaches the audio listener, the vibration manager, the save store and the time scale. Restart
 * opens the level again over the same save store, which is how the tests show that a switch
 * setting outlives the scene. Play has to run before a check that needs a walking player. The
 * waits count real time, so they still end while the time scale is 0.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/feedback/VibrationManager.h"
#include "game/flow/ButtonClick.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/progression/MenuFixture.h"

using engine::AudioListener;
using engine::HapticType;
using game::SaveOrLoadManager;
using game::UiManager;

namespace {

constexpr const char* kSound = "StartOverlay/Items/SoundSwitch";
constexpr const char* kVibrate = "StartOverlay/Items/VibrateSwitch";

class SettingsPauseTest : public testsupport::MenuFixture {
 protected:
  // False both for a key that was never written and for a stored false, so a test can use it
  // before the first press as well as after a switch was turned back.
  static bool Stored(const char* tag) {
    const std::string key = SaveOrLoadManager::Key(tag);
    return engine::DefaultSaveStore().HasKey(key) && engine::DefaultSaveStore().LoadBool(key);
  }
  void Restart() {
    Open(1);
    Settle();
  }
  // The two delays add up to 0.5 s, so the 0.6 s wait leaves 0.1 s to spare before a test looks at
  // the player.
  void Play() {
    Press(*Ui().playBtn);
    Seconds(0.6);  // play starts 0.2 s after the press; the player sets off 0.3 s later
  }
};

TEST_F(SettingsPauseTest, TheGearUnfoldsTheSwitchesAndPlayFoldsThem) {
  EXPECT_EQ(Ui().soundUI->GetTransform().LocalScale().y, 0);
  Click("StartOverlay/Items/SettingsButton");
  EXPECT_TRUE(Ui().SettingOn);
  EXPECT_FLOAT_EQ(Ui().soundUI->GetTransform().LocalScale().y, 1);
  EXPECT_FLOAT_EQ(Ui().vibrateUI->GetTransform().LocalScale().y, 1);
  Press(*Ui().playBtn);
  Seconds(0.2);
  EXPECT_FALSE(Ui().SettingOn);
  EXPECT_FLOAT_EQ(Ui().soundUI->GetTransform().LocalScale().y, 0);
}

TEST_F(SettingsPauseTest, TheSoundSwitchStoresTrueForOffAndTheNextLevelStartsMuted) {
  Click("StartOverlay/Items/SettingsButton");
  EXPECT_FALSE(Stored(SaveOrLoadManager::SoundTag));
  Click(kSound);
  EXPECT_EQ(AudioListener::Volume(), 0);
  // The stored flag means muted: true goes with volume 0 here, and false goes with volume 1 after
  // the second press below.
  EXPECT_TRUE(Stored(SaveOrLoadManager::SoundTag));
  EXPECT_EQ(Ui().soundUI->GetColor(), Ui().toggleColor[1]);

  Restart();
  EXPECT_EQ(AudioListener::Volume(), 0);
  EXPECT_EQ(Ui().soundUI->GetColor(), Ui().toggleColor[1]);
  Click("StartOverlay/Items/SettingsButton");
  Click(kSound);
  EXPECT_EQ(AudioListener::Volume(), 1);
  EXPECT_FALSE(Stored(SaveOrLoadManager::SoundTag));
  EXPECT_EQ(Ui().soundUI->GetColor(), Ui().toggleColor[0]);
}

TEST_F(SettingsPauseTest, TheVibrationSwitchStopsRumbleAndBuzzesWhenTurnedOn) {
  Click("StartOverlay/Items/SettingsButton");
  // Drops the buzz that the gear press itself recorded, so that the checks below see what comes
  // from the switch onwards.
  engine::HapticSystem::Get().ClearRecord();
  Click(kVibrate);
  EXPECT_FALSE(game::VibrationManager::instance->VibrateEnable);
  EXPECT_TRUE(Stored(SaveOrLoadManager::VibrateTag));
  EXPECT_EQ(Haptics(HapticType::Medium), 0);

  Restart();
  EXPECT_FALSE(game::VibrationManager::instance->VibrateEnable);
  Click("StartOverlay/Items/SettingsButton");
  EXPECT_TRUE(engine::HapticSystem::Get().Played().empty()) << "no rumble while vibration is off";
  Click(kVibrate);
  EXPECT_TRUE(game::VibrationManager::instance->VibrateEnable);
  EXPECT_FALSE(Stored(SaveOrLoadManager::VibrateTag));
  EXPECT_EQ(Haptics(HapticType::Medium), 1);
}

TEST_F(SettingsPauseTest, PauseFreezesGameTimeWhileTheFloorReleaseRunsInRealTime) {
  Play();
  game::PlayerMovement& walker = *Ui().playerMovement;
  ASSERT_TRUE(walker.move) << "the player walks";
  Click("InPlayPanel/Top/PauseButton");
  ASSERT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_TRUE(AudioListener::Paused());
  EXPECT_TRUE(game::GameManager::instance->pause);
  EXPECT_TRUE(PanelShown(UiManager::kPausePanel));

  // Position and game time are taken after the pause, so the exact comparisons below fail if even
  // one step of game time or physics gets through.
  const engine::Vec3 at = walker.GetTransform().Position();
  const float gameTime = engine::Time::GameTime();
  auto* box = engine::GameObject::Create("Box");
  box->GetTransform().SetPosition((at + engine::Vec3{0, 5, 0}));
  box->AddComponent<engine::Rigidbody>();
  // A floor whose last enemy is down is released after 1 s of real time, paused or not.
  game::GameManager& game = *game::GameManager::instance;
  // Cleared by hand, so that finding it true again after the wait proves that the release ran.
  walker.move = false;
  const int floor = walker.i - 1;
  // With a count of 1, the single AutoRunThis call is enough for the release.
  game.EnemyOnFloor[floor] = 1;
  game.AutoRunThis(floor);
  Seconds(1.2);
  EXPECT_EQ(engine::Time::GameTime(), gameTime);
  EXPECT_EQ(walker.GetTransform().Position(), at);
  EXPECT_EQ(box->GetTransform().Position(), (at + engine::Vec3{0, 5, 0})) << "physics stands still";
  EXPECT_TRUE(walker.move) << "the floor was released in real time";
  EXPECT_FALSE(Ui().FinishGame);

  Click("PausePanel/ResumeButton");
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FALSE(AudioListener::Paused());
  EXPECT_FALSE(game.pause);
  EXPECT_FALSE(PanelShown(UiManager::kPausePanel));
  Seconds(0.3);
  // The box hung 5 units above the player during the pause; falling now shows that physics runs
  // again.
  EXPECT_LT(box->GetTransform().Position().y, at.y + 5);
}

TEST_F(SettingsPauseTest, PauseAfterTheEndOrInSlowMotion) {
  Play();
  // At 0.25 the game is neither paused nor at full speed, and the click sets the scale to 1
  // instead of pausing.
  engine::Time::SetTimeScale(0.25f);
  Ui().OnPauseClick();
  EXPECT_EQ(engine::Time::TimeScale(), 1) << "anything but 1 takes the resume branch";
  EXPECT_FALSE(PanelShown(UiManager::kPausePanel));
  // The scale is 1 again, which would normally lead to a pause, so the unchanged values below come
  // from FinishGame.
  Ui().FinishGame = true;
  Ui().OnPauseClick();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FALSE(game::GameManager::instance->pause);
}

TEST_F(SettingsPauseTest, AButtonDipsBuzzesAndClicksAndTakesOnePressIn0_2Seconds) {
  engine::ui::Button& settings = *At("StartOverlay/Items/SettingsButton").GetComponent<engine::ui::Button>();
  // Starting from half size shows that the dip is relative to the button's own scale: 0.6 of 0.5
  // gives the 0.3 expected below, and the button returns to 0.5, not to 1.
  settings.GetTransform().SetLocalScale(engine::Vec3::One() * 0.5f);
  Press(settings.GetGameObject());
  EXPECT_TRUE(Ui().SettingOn);
  EXPECT_EQ(Haptics(HapticType::Light), 1);
  EXPECT_EQ(LastClip(), Clip(game::ButtonClick::kClickClip));
  EXPECT_FALSE(settings.Interactable());
  Seconds(0.07);
  EXPECT_NEAR(settings.GetTransform().LocalScale().y, 0.3f, 0.06f);
  Press(settings.GetGameObject());  // within the dip: no second press
  EXPECT_TRUE(Ui().SettingOn);
  // Together with the 0.07 s above this makes 0.27 s, past the 0.2 s in which the button takes no
  // second press.
  Seconds(0.2);
  EXPECT_TRUE(settings.Interactable());
  EXPECT_FLOAT_EQ(settings.GetTransform().LocalScale().y, 0.5f);
}

}  // namespace
