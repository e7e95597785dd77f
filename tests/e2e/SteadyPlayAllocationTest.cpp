#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/UiManager.h"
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

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SteadyPlayAllocationTest,
                         testing::ValuesIn(testsupport::ShippedLevels()),
                         [](const testing::TestParamInfo<int>& paramInfo) {
                           return "Level" + std::to_string(paramInfo.param);
                         });

}  // namespace
