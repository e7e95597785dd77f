#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/UiManager.h"
#include "game/player/RopeGun.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessLevel.h"

namespace {

using testsupport::HeadlessLevel;
using testsupport::HeapAllocations;

// The first seconds on the start screen build what a level keeps (pools, caches, scratch buffers) and
// start its idle motions. A level that opens with a cutscene reaches its start screen when it ends.
constexpr int kSettleFrames = 120;
constexpr int kMostFramesToStartScreen = 60 * 60;
constexpr int kWatchedFrames = 300;
// Bot play is watched from a second after play starts (the play button's analytics line and the first
// frames of play come before) until the level is won or lost (a win's save and panels are not play), for
// at most the bot's five minutes.
constexpr int kPlaySettleFrames = 60;
constexpr int kPlayFrames = 60 * 60 * 5;
constexpr int kFewestPlayFrames = 300;

class SteadyPlayAllocationTest : public testing::TestWithParam<int> {};

// Every shipped level's scene running on its start screen (enemies balancing on their drives, props,
// water, the menu's animations, the UI laid out every frame) allocates nothing per frame.
TEST_P(SteadyPlayAllocationTest, ALevelRunningAllocatesNothingPerFrame) {
  HeadlessLevel level(GetParam(), 1, HeadlessLevel::Bot::Absent);
  int frames = 0;
  while (!(game::UiManager::instance && game::UiManager::instance->InitComplete)) {
    ASSERT_EQ(level.Frames(1), 1);
    ASSERT_LT(++frames, kMostFramesToStartScreen) << "the start screen never came up";
  }
  ASSERT_EQ(level.Frames(kSettleFrames), kSettleFrames);
  frames += kSettleFrames;
  for (int frame = frames; frame < frames + kWatchedFrames; ++frame) {
    const HeapAllocations before = HeapAllocations::Now();
    ASSERT_EQ(level.Frames(1), 1);
    const HeapAllocations used = HeapAllocations::Now() - before;
    EXPECT_EQ(used.count, 0u) << "frame " << frame << ": " << used.count << " allocations, " << used.bytes
                              << " bytes";
  }
}

// Play: the gun in hand, and the level neither won (every enemy down) nor lost.
bool Playing() {
  const game::UiManager* ui = game::UiManager::instance;
  const game::RopeGun* gun = ui ? ui->_ropeGun.Get() : nullptr;
  const game::GameManager* game = game::GameManager::instance;
  return gun && gun->IsActiveAndEnabled() && game && !game->loseGame && game->EnemyDown < game->TotalEnemy;
}

// The bot playing every shipped level (walking the route, aiming and shooting, ropes flying and binding
// enemies, enemies pursuing, balancing, falling and dying, the UI laid out every frame) allocates nothing
// per frame, from a second after play starts until the level is won or lost.
TEST_P(SteadyPlayAllocationTest, BotPlayAllocatesNothingPerFrame) {
  HeadlessLevel level(GetParam(), 1);
  int frames = 0;
  while (!Playing()) {
    ASSERT_EQ(level.Frames(1), 1) << "the bot finished before playing";
    ASSERT_LT(++frames, kMostFramesToStartScreen) << "play never started";
  }
  ASSERT_EQ(level.Frames(kPlaySettleFrames), kPlaySettleFrames);
  int watched = 0;
  for (; watched < kPlayFrames && Playing(); ++watched) {
    const HeapAllocations before = HeapAllocations::Now();
    ASSERT_EQ(level.Frames(1), 1);
    const HeapAllocations used = HeapAllocations::Now() - before;
    if (!Playing()) break;
    EXPECT_EQ(used.count, 0u) << "play frame " << watched << ": " << used.count << " allocations, "
                              << used.bytes << " bytes";
  }
  EXPECT_GE(watched, kFewestPlayFrames) << "too short a stretch of play";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SteadyPlayAllocationTest,
                         testing::ValuesIn(testsupport::ShippedLevels()),
                         [](const testing::TestParamInfo<int>& paramInfo) {
                           return "Level" + std::to_string(paramInfo.param);
                         });

}  // namespace
