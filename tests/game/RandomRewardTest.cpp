/*
 * Tests the reward picker in two layers. The first fixture puts a bare picker in an empty scene
 * and pins the weighted draw by seeding the global random generator. The second opens a level,
 * shows the panel, presses its button and checks the buzzes, the highlighted slot, the granted
 * item and the closing of the panel. Seeds and save data are set before the panel is shown, since
 * the slots are already filled when ShowPicker returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/haptics/HapticSystem.h"
#include "engine/save/DefaultSaveStore.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/RandomGunManager.h"
#include "tests/game/LevelFixture.h"

using namespace engine;
using game::PlayerManager;
using game::RandomGunManager;
using game::SaveOrLoadManager;
using game::UiManager;

namespace {

class RandomRewardFillTest : public testsupport::EngineFixture {
 protected:
  // A picker on its own, with what is still locked set by hand.
  RandomGunManager& Picker(bool guns, bool ropes) {
    // A new scene per call gives a picker with no winners yet, which the size and RndIndex checks
    // rely on; the returned reference is good until the next load.
    LoadScene([](Scene&) {});
    auto* picker = GameObject::Create("Picker")->AddComponent<RandomGunManager>();
    picker->GunSprite.resize(14);
    picker->LockedGunAvailable = guns;
    picker->LockedChainAvailable = ropes;
    return *picker;
  }
  // A seed whose first draw from 0 to total is r.
  static uint64_t SeedDrawing(int r, int total) {
    // Tries seeds in turn on a generator of its own, leaving the global one alone. r has to be a
    // value Range(0, total) can return, or the search does not end.
    for (uint64_t seed = 1;; ++seed) {
      Random random;
      random.Seed(seed);
      if (random.Range(0, total) == r) return seed;
    }
  }
};

}  // namespace

// The weighted draw of one slot for a drawn number r, by what is still locked and whether it is the
// first slot filled: the first entry whose weight reaches what is left of r wins.
TEST_F(RandomRewardFillTest, TheWeightsOfEachSlotFollowWhatIsStillLocked) {
  // `total` is the sum of the weights in play, such as 100 + 80 + 50 = 230. With r at 181, Gun
  // takes 100 and leaves 81, Power takes 80 and leaves 1, and Chain wins; at 180 Power still wins,
  // since its 80 equals what is left.
  const struct Case {
    bool guns, ropes;
    int slot;  // 0: the first slot; 1: a later one
    int total;
    int r;
    const char* winner;
  } cases[] = {
      // Both locked: Gun 100, Power 80, Chain 50, then Power 80, Gun 30, Chain 30.
      {true, true, 0, 230, 0, "Gun"},
      {true, true, 0, 230, 100, "Gun"},
      {true, true, 0, 230, 101, "Power"},
      {true, true, 0, 230, 180, "Power"},
      {true, true, 0, 230, 181, "Chain"},
      {true, true, 0, 230, 229, "Chain"},
      {true, true, 1, 140, 80, "Power"},
      {true, true, 1, 140, 81, "Gun"},
      {true, true, 1, 140, 110, "Gun"},
      {true, true, 1, 140, 111, "Chain"},
      // Guns only: Gun 100, Power 80, Power 100, then Power 80, Gun 30, Power 100.
      {true, false, 0, 280, 181, "Power"},
      {true, false, 1, 210, 110, "Gun"},
      {true, false, 1, 210, 111, "Power"},
      // Ropes only: Power 80, Chain 50, Power 100, then Power 80, Chain 30, Power 100.
      {false, true, 0, 230, 81, "Chain"},
      {false, true, 0, 230, 132, "Power"},
      {false, true, 1, 210, 110, "Chain"},
      {false, true, 1, 210, 111, "Power"},
      // Nothing locked: power whatever the draw.
      {false, false, 0, 280, 0, "Power"},
      {false, false, 1, 280, 279, "Power"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.guns ? "guns " : "") + (c.ropes ? "ropes " : "") + "slot " +
                 std::to_string(c.slot) + ", r " + std::to_string(c.r));
    RandomGunManager& picker = Picker(c.guns, c.ropes);
    // One draw first, whatever it wins, so the next is for a later slot and uses the later
    // weights.
    if (c.slot > 0) picker.WeightCalculation();
    // Seeded after that earlier draw, which takes from the same global generator, so that the next
    // draw is r.
    Random::Global().Seed(SeedDrawing(c.r, c.total));
    picker.WeightCalculation();
    ASSERT_EQ(picker.WINNERS.size(), static_cast<size_t>(c.slot + 1));
    EXPECT_EQ(picker.WINNERS.back(), c.winner);
    EXPECT_EQ(picker.RndIndex, c.slot + 1);
  }
}

TEST_F(RandomRewardFillTest, AShuffleMovesEveryElement) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Random::Global().Seed(seed);
    std::vector<int32_t> list(7);
    // Each value starts equal to its index, so finding i at position i means it did not move.
    std::iota(list.begin(), list.end(), 0);
    RandomGunManager::ShuffleArray(list);
    for (int32_t i = 0; i < 7; ++i) EXPECT_NE(list[static_cast<size_t>(i)], i) << "seed " << seed;
  }
  // A single element has nowhere to go: the shuffle must still return and leave it as it was.
  std::vector<int32_t> one{4};
  RandomGunManager::ShuffleArray(one);
  EXPECT_EQ(one, std::vector<int32_t>{4});
}

namespace {

class RandomRewardTest : public testsupport::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // The levels come from a folder beside this source file, found through its compile-time path,
    // so that folder has to be there at run time.
    const auto directory = std::filesystem::path(__FILE__).parent_path() / "reward_levels";
    engine.SetBuildList(game::LevelScene::BuildList(game::LevelFile::LoadDirectory(directory), data.Path()));
  }

  // Opens level 2 with a king that can celebrate, and shows the picker as the level start does.
  RandomGunManager& ShowPicker() {
    Open(2);
    Settle();
    auto controller = std::make_shared<AnimatorController>();
    // Celebrate can be entered from any state once its trigger is set; Idle2 is declared as a
    // parameter, but no transition here uses it.
    controller->AddParameter("Idle2", AnimatorParameterType::Trigger)
        .AddParameter("Celebrate", AnimatorParameterType::Trigger)
        .AddState("Idle", std::make_shared<AnimationClip>("Idle", 1, true))
        .AddState("Celebrate", std::make_shared<AnimationClip>("Celebrate", 1, true))
        .AddTransition({AnimatorTransition::kAnyState, "Celebrate", {{"Celebrate"}}, 0, std::nullopt});
    King().AddComponent<Animator>()->SetController(controller);
    Ui().DelayRndItemPanel();
    Frames(2);
    return *Ui().RandomItemPanel->GetComponent<RandomGunManager>();
  }
  // Found by position, as the second child of the fifth child of Shop3DItems, so reordering that
  // hierarchy breaks the lookup.
  static GameObject& King() {
    return GameObject::Find("Shop3DItems")->GetTransform().GetChild(4)->GetChild(1)->GetGameObject();
  }
  static int Haptics(HapticType type) {
    int n = 0;
    for (const HapticEvent& e : HapticSystem::Get().Played()) n += e.type == type;
    return n;
  }
};

}  // namespace

TEST_F(RandomRewardTest, APickHighlightsTheSlotsStopsOnOneAndGrantsItForThisLevelOnly) {
  bool trialGunSeen = false;
  // Goes through seeds until a round wins a gun, at most 12, so the gun branch below gets run; the
  // final check fails if no round won one.
  for (uint64_t seed = 1; seed <= 12 && !trialGunSeen; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // An empty save at the start of the round lets the key checks below see whether the pick wrote
    // a choice.
    DefaultSaveStore().DeleteAll();
    Random::Global().Seed(seed);
    RandomGunManager& picker = ShowPicker();
    ASSERT_EQ(picker.WINNERS.size(), 3u);
    EXPECT_NE(std::find(picker.WINNERS.begin(), picker.WINNERS.end(), "Gun"), picker.WINNERS.end());
    for (size_t k = 0; k < 3; ++k) {
      const int32_t item = picker.SlotItems()[k];
      if (picker.WINNERS[k] == "Gun") {
        EXPECT_FALSE(PlayerManager::Instance->HasThisGun(item));
      } else if (picker.WINNERS[k] == "Chain") {
        EXPECT_FALSE(PlayerManager::Instance->PlayerProjectiles.contains(item));
      } else {
        EXPECT_EQ(item, -1);
      }
    }
    HapticSystem::Get().ClearRecord();
    Press(picker.rndBtn->GetGameObject());
    EXPECT_TRUE(Ui().BlockPanelStatus());
    EXPECT_FALSE(picker.rndBtn->Interactable());
    Seconds(1.3);
    // After the press's own buzz, 3, 6 or 9 steps plus the winning slot's index, one light buzz each;
    // then the win's heavy one.
    const int winner = picker.Winner();
    // Takes off the press's own buzz. With 8 light buzzes, steps is 7, which is 6 + 1 and so must
    // end on slot 1.
    const int steps = Haptics(HapticType::Light) - 1;
    EXPECT_EQ(Haptics(HapticType::Heavy), 1);
    EXPECT_TRUE(steps >= 3 && steps <= 11 && (steps - winner) % 3 == 0) << steps << " steps, slot " << winner;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(picker.RndItemBorder[static_cast<size_t>(k)]->GetGameObject().ActiveSelf(), k == winner);
    // The transition may still be running or already be finished, so either state is accepted.
    EXPECT_EQ(King().GetComponent<Animator>()->NextState() == "Celebrate" ||
                  King().GetComponent<Animator>()->CurrentState() == "Celebrate",
              true);
    int bursts = 0;
    for (Transform* burst : GameObject::Find("Celebration")->GetTransform().Children())
      bursts += burst->GetGameObject().ActiveSelf();
    EXPECT_EQ(bursts, 1);

    const std::string kind = picker.WINNERS[static_cast<size_t>(winner)];
    const int32_t item = picker.SlotItems()[static_cast<size_t>(winner)];
    if (kind == "Gun") {
      EXPECT_EQ(PlayerManager::Instance->PlayerID, item);
      EXPECT_TRUE(PlayerManager::Instance->GetPlayer()->ActiveSelf());
      EXPECT_FALSE(PlayerManager::Instance->HasThisGun(item));  // tried, not owned
      trialGunSeen = true;
    } else if (kind == "Chain") {
      EXPECT_EQ(PlayerManager::Instance->ProjectileId, item);
    } else {
      EXPECT_TRUE(game::GameManager::instance->HasExpPower);
    }
    EXPECT_FALSE(DefaultSaveStore().HasKey(SaveOrLoadManager::Key(SaveOrLoadManager::PlayerIDTag)));
    EXPECT_FALSE(DefaultSaveStore().HasKey(SaveOrLoadManager::Key(SaveOrLoadManager::PlayerProjectileIDTag)));

    Seconds(3);
    EXPECT_FALSE(Shown(Ui().RandomItemPanel));
    EXPECT_FALSE(Ui().BlockPanelStatus());
    EXPECT_FALSE(King().ActiveSelf());
    EXPECT_TRUE(Shown(Ui().logoUI));

    Open(2);  // the next scene load brings back the stored choice
    Settle();
    // Nothing was stored, so a trial gun or rope is gone and both ids are back at 0.
    EXPECT_EQ(PlayerManager::Instance->PlayerID, 0);
    EXPECT_EQ(PlayerManager::Instance->ProjectileId, 0);
  }
  EXPECT_TRUE(trialGunSeen);
}

TEST_F(RandomRewardTest, WithNothingLockedEverySlotIsThePowerAndThePickStartsIt) {
  PlayerManager::IntBoolMap all;
  for (int id = 0; id < 14; ++id) all[id] = true;
  // Both maps are saved before ShowPicker opens the level, so they are in place when the picker
  // works out what is locked.
  DefaultSaveStore().SaveIntBoolMap(SaveOrLoadManager::Key(SaveOrLoadManager::PlayerGunsTag), all);
  DefaultSaveStore().SaveIntBoolMap(SaveOrLoadManager::Key(SaveOrLoadManager::PlayerProjectileTag),
                                    {{0, true},
                                     {1, true},
                                     {2, false},
                                     {3, true},
                                     {4, true},
                                     {5, true},
                                     {6, true},
                                     {7, true}});  // listed as not owned: not a candidate
  RandomGunManager& picker = ShowPicker();
  EXPECT_EQ(picker.WINNERS, (std::vector<std::string>{"Power", "Power", "Power"}));
  for (const auto& image : picker.RndItemImageUI) EXPECT_EQ(image->GetSprite(), picker.ExpPowerSprite);
  Press(picker.rndBtn->GetGameObject());
  Press(picker.rndBtn->GetGameObject());  // the blocker takes a second press
  Seconds(1.3);
  EXPECT_TRUE(game::GameManager::instance->HasExpPower);
  // One heavy buzz means one pick ran, so the second press started nothing.
  EXPECT_EQ(Haptics(HapticType::Heavy), 1);
}

TEST_F(RandomRewardTest, TheCloseButtonComesAfterTwoToThreeSecondsAndClosesThePicker) {
  RandomGunManager& picker = ShowPicker();
  GameObject& close = *picker.exitBtn;
  // 1.9 s is just short of the earliest moment; the 1.3 s after it reach 3.2 s, past the latest
  // one with time left for the button to grow.
  Seconds(1.9);
  EXPECT_EQ(close.GetTransform().LocalScale().x, 0);
  Seconds(1.3);
  EXPECT_GT(close.GetTransform().LocalScale().x, 0.9f);
  Press(close);
  EXPECT_FALSE(Shown(Ui().RandomItemPanel));
  EXPECT_TRUE(Shown(Ui().playBtn));
}
