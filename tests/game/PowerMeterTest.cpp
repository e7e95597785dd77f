/*
 * Checks the power meter from kill to shot: kills raise powerLeft up to 20, a full meter lets the
 * super button arm stronger ropes, and shots drain it again. Most tests call Start to open a level
 * and begin play, then drive the game through kills, button presses and Shoot, and read the meter,
 * bar, pulse tween, last clip and save store. The last two follow the meter through the save, into
 * the next level, over a restart and into a level that starts full.
 */
#include <gtest/gtest.h>

#include "content/sound/ClipBank.h"
#include "engine/core/tween/Tweens.h"
#include "engine/save/DefaultSaveStore.h"
#include "game/enemies/EnemyData.h"
#include "game/feedback/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/player/ObjectPooler.h"
#include "tests/game/LevelFixture.h"

using namespace engine;
using game::GameManager;
using game::SaveOrLoadManager;
using game::UiManager;

namespace {

class PowerMeter : public testsupport::LevelFixture {
 protected:
  // Opens a level and starts play; every kill is worth `points`. With `hold`, a living enemy on the
  // first waypoint's floor keeps the player standing there.
  void Start(int level, int points, bool hold = false) {
    Open(level);
    Settle();
    if (hold) Game().InitDic(0);
    auto kind = std::make_shared<game::EnemyData>();
    kind->Point = points;
    // With a single kind in the list, KillOneEnemy(0) adds `points` up to the cap; the list is
    // replaced before play starts.
    Game()._enemyData = {kind};
    Press(*Ui().playBtn);
    Seconds(0.25);
    // A failed assertion here leaves Start alone; the calling test carries on.
    ASSERT_TRUE(PanelShown(UiManager::kInPlayPanel));
  }
  static GameManager& Game() { return *GameManager::instance; }
  static GameObject& SuperButton() { return Ui()._gamePlayBtns.at(1)->GetGameObject(); }
  static int Pulses() { return Tweens::Play(GameManager::kPowerPulseId); }
  static AudioClipPtr LastClip() { return game::AudioManager::instance->audioSource->Clip(); }
  // -1 marks a key that is absent, which a stored 0 would not show.
  static int StoredPower() {
    const std::string key = SaveOrLoadManager::Key(SaveOrLoadManager::PowerLeftTag);
    return DefaultSaveStore().HasKey(key) ? DefaultSaveStore().LoadInt(key) : -1;
  }
  static const engine::ui::SpritePtr& ButtonPicture() {
    return SuperButton().GetTransform().GetChild(0)->GetGameObject().GetComponent<ui::Image>()->GetSprite();
  }
  // Lets 0.15 s pass so the bar can catch up with powerLeft; the call therefore also moves the
  // game on.
  float BarValue() {
    Seconds(0.15);
    return Game().PowerBar->Value();
  }

  // A tap on the play area, then time for the fire delay to run out; returns whether a rope left.
  bool Shoot() {
    const int free = FreeProjectiles();
    input.Queue({PointerEvent::Kind::Down, 0, {200, 820}});
    Frames(1);
    input.Queue({PointerEvent::Kind::Up, 0, {200, 820}});
    // Read before another frame runs, so it counts ropes that left in the frame after the press. A
    // rope in flight is an active copy and so no longer free.
    const bool fired = FreeProjectiles() < free;
    Seconds(0.7);
    return fired;
  }
  static int FreeProjectiles() {
    int n = 0;
    for (const auto& copy : game::ObjectPooler::instance->_objectsPools[game::ObjectPooler::kProjectile])
      n += copy && !copy->ActiveSelf();
    return n;
  }
};

}  // namespace

TEST_F(PowerMeter, KillsFillItUntilItCapsAtTwentyAndPulses) {
  Start(1, 7);
  // Three kills of 7 make 21, cut to 20; the pulse must be absent at 0, 7 and 14.
  const int expected[] = {7, 14, 20};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Pulses(), 0) << "kill " << k;
    Game().KillOneEnemy(0);
    EXPECT_EQ(Game().powerLeft, expected[k]);
  }
  EXPECT_EQ(BarValue(), 20);
  EXPECT_EQ(LastClip(), game::ClipBank::Shared().Clip(18));
  EXPECT_EQ(Pulses(), 1);
  EXPECT_GT(SuperButton().GetTransform().LocalScale().x, 1.01f);
  Game().KillOneEnemy(0);
  EXPECT_EQ(Game().powerLeft, 20);
}

TEST_F(PowerMeter, FullMeterArmsThreeStrongShotsThenANormalOne) {
  Start(1, 4, true);
  // Four kills of 4 give 16, short of full; the fifth below gives exactly 20.
  for (int k = 0; k < 4; ++k) Game().KillOneEnemy(0);
  ASSERT_EQ(Game().powerLeft, 16);
  Press(SuperButton());
  EXPECT_FALSE(Game().Power) << "a meter of 19 or less arms nothing";
  Game().KillOneEnemy(0);
  Seconds(0.7);

  Press(SuperButton());
  EXPECT_TRUE(Game().Power);
  EXPECT_EQ(Game().RopeForcePower, 90);
  EXPECT_EQ(Pulses(), 0);
  EXPECT_EQ(LastClip(), game::ClipBank::Shared().Clip(18));
  Game().KillOneEnemy(0);
  EXPECT_EQ(Game().powerLeft, 20) << "an armed meter does not fill";
  Seconds(0.7);

  struct Shot {
    int meterAfter;
    bool armed;  // what the rope reads when it leaves
  };
  // Each armed shot costs 6: 20, 14, 8, 2. The fourth finds 2, takes the meter to 0 rather than
  // -4, and leaves at normal force.
  const Shot shots[] = {{14, true}, {8, true}, {2, true}, {0, false}};
  for (const Shot& shot : shots) {
    ASSERT_TRUE(Shoot());
    EXPECT_EQ(Game().powerLeft, shot.meterAfter);
    EXPECT_EQ(Game().Power, shot.armed);
    EXPECT_EQ(Game().RopeForcePower, shot.armed ? 90 : Game().NormalPower);
  }
  EXPECT_EQ(Game().NormalPower, 30);
  EXPECT_EQ(BarValue(), 0);
  ASSERT_TRUE(Shoot());
  EXPECT_EQ(Game().powerLeft, 0) << "a normal shot spends nothing";
}

TEST_F(PowerMeter, TheExplosivePowerFillsTheMeterAndArmsOnTheNextPress) {
  Start(1, 4, true);
  Ui().OnSpecialPowerClick();
  EXPECT_EQ(LastClip(), game::ClipBank::Shared().Clip(31));
  EXPECT_EQ(Game().powerLeft, 20);
  // Read straight from the bar without BarValue's wait: this fill shows at once.
  EXPECT_EQ(Game().PowerBar->Value(), 20);
  EXPECT_EQ(StoredPower(), 20);
  EXPECT_TRUE(Game().HasExpPower);
  EXPECT_EQ(Pulses(), 1);
  EXPECT_EQ(ButtonPicture(), Ui().PowerSprite[1]);

  Press(SuperButton());
  EXPECT_TRUE(Game().SpecialPower);
  EXPECT_FALSE(Game().Power);
  EXPECT_FALSE(Game().HasExpPower);
  EXPECT_EQ(Ui()._powerEnable->GetComponent<ui::Image>()->GetSprite(), Ui().PowerSprite[1]);
  Press(SuperButton());  // a second press while armed changes nothing
  EXPECT_FALSE(Game().Power);
  Seconds(0.7);
  // The same count of shots that takes a full meter from 20 to 0 in the test above.
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(Shoot());
  EXPECT_FALSE(Game().SpecialPower);
  EXPECT_EQ(ButtonPicture(), Ui().PowerSprite[0]);
}

TEST_F(PowerMeter, TheMeterGoesToTheNextLevelAndARestartStartsFromWhatWasCarried) {
  Start(1, 7);
  Game().KillOneEnemy(0);
  Game().KillOneEnemy(0);
  // The route of level 1 has no floors: the player walks it to the win.
  Seconds(2);
  ASSERT_TRUE(PanelShown(UiManager::kWinPanel));
  Ui().OnFinishBtnClick(true);
  Seconds(0.7);
  ASSERT_EQ(SceneName(), "LEVEL 2");
  EXPECT_EQ(StoredPower(), 14);

  Start(2, 7);
  EXPECT_EQ(Game().powerLeft, 14);
  EXPECT_EQ(BarValue(), 14);
  EXPECT_EQ(Pulses(), 0);
  // Takes the running meter to 20 while the store still holds 14, so the check after the restart
  // can tell the two apart.
  Game().KillOneEnemy(0);
  EXPECT_EQ(Game().powerLeft, 20);
  Game().LoseGame();
  Ui().OnRestartBtnClick();
  Seconds(0.7);
  ASSERT_EQ(SceneName(), "LEVEL 2");

  Start(2, 7);
  EXPECT_EQ(Game().powerLeft, 14) << "a restart starts from the meter stored at the last advance";
}

TEST_F(PowerMeter, AMeterStoredFullStartsTheLevelPulsing) {
  Open(1);
  Settle();
  // The save is written between opening the level and pressing play, a gap that Start does not
  // leave.
  SaveOrLoadManager::instance->SetPowerLeft(20);
  Press(*Ui().playBtn);
  Seconds(0.25);
  EXPECT_EQ(Game().powerLeft, 20);
  EXPECT_EQ(Pulses(), 1);
  EXPECT_EQ(LastClip(), game::ClipBank::Shared().Clip(18));
}
