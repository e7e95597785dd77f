#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessLevel.h"

namespace {

using testsupport::HeadlessLevel;
using testsupport::HeapAllocations;

// The first seconds build what a level keeps (pools, caches, scratch buffers) and start its idle motions.
constexpr int kSettleFrames = 120;
constexpr int kWatchedFrames = 300;

class SteadyPlayAllocationTest : public testing::TestWithParam<int> {};

// Every shipped level's scene running on its start screen (enemies balancing on their drives, props,
// water, the menu's animations, the UI laid out every frame) allocates nothing per frame.
TEST_P(SteadyPlayAllocationTest, ALevelRunningAllocatesNothingPerFrame) {
  HeadlessLevel level(GetParam(), 1, HeadlessLevel::Bot::Absent);
  ASSERT_EQ(level.Frames(kSettleFrames), kSettleFrames);
  for (int frame = kSettleFrames; frame < kSettleFrames + kWatchedFrames; ++frame) {
    const HeapAllocations before = HeapAllocations::Now();
    ASSERT_EQ(level.Frames(1), 1);
    const HeapAllocations used = HeapAllocations::Now() - before;
    EXPECT_EQ(used.count, 0u) << "frame " << frame << ": " << used.count << " allocations, " << used.bytes
                              << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SteadyPlayAllocationTest,
                         testing::ValuesIn(testsupport::ShippedLevels()),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
