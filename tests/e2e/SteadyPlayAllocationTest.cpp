#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/UiManager.h"
#include "game/player/BindingPool.h"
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
// frames of play come before) for at most kMostPlayFrames.
constexpr int kPlaySettleFrames = 60;
constexpr int kMostPlayFrames = 400;
// A level's play must give the watch at least this many frames before its first binding.
constexpr int kFewestPlayFrames = 30;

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

bool Playing() {
  const game::UiManager* ui = game::UiManager::instance;
  const game::RopeGun* gun = ui ? ui->_ropeGun.Get() : nullptr;
  return gun && gun->IsActiveAndEnabled();
}

// Bindings left in the pool, of every kind.
size_t FreeBindings() {
  const game::BindingPool* pool = game::BindingPool::instance;
  size_t free = 0;
  for (size_t kind = 0; pool && kind < pool->templates.size(); ++kind)
    free += pool->FreeCount(static_cast<int>(kind));
  return free;
}

// The bot playing every shipped level (walking the route, aiming and shooting, enemies pursuing and
// balancing, ropes flying, the UI laid out every frame) allocates nothing per frame, from a second after
// play starts until the first rope binds an enemy. A binding's joint joins two bodies afresh: its
// constraint still takes its row lists from the heap, and so do the solver's lists when the islands grow
// past their largest yet (see the README's benchmark table).
TEST_P(SteadyPlayAllocationTest, BotPlayAllocatesNothingPerFrameUntilTheFirstBinding) {
  HeadlessLevel level(GetParam(), 1);
  int frames = 0;
  while (!Playing()) {
    ASSERT_EQ(level.Frames(1), 1) << "the bot finished before playing";
    ASSERT_LT(++frames, kMostFramesToStartScreen) << "play never started";
  }
  ASSERT_EQ(level.Frames(kPlaySettleFrames), kPlaySettleFrames);
  int watched = 0;
  for (const size_t free = FreeBindings(); watched < kMostPlayFrames; ++watched) {
    const HeapAllocations before = HeapAllocations::Now();
    ASSERT_EQ(level.Frames(1), 1);
    const HeapAllocations used = HeapAllocations::Now() - before;
    if (FreeBindings() != free) break;
    EXPECT_EQ(used.count, 0u) << "play frame " << watched << ": " << used.count << " allocations, "
                              << used.bytes << " bytes";
  }
  EXPECT_GE(watched, kFewestPlayFrames) << "too short a stretch of play before the first binding";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SteadyPlayAllocationTest,
                         testing::ValuesIn(testsupport::ShippedLevels()),
                         [](const testing::TestParamInfo<int>& paramInfo) {
                           return "Level" + std::to_string(paramInfo.param);
                         });

}  // namespace
