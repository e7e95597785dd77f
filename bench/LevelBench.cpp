#include <benchmark/benchmark.h>

#include <memory>

#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessLevel.h"

using testsupport::HeadlessLevel;
using testsupport::HeapAllocations;

namespace {

// The first second of a level builds what the level keeps (pools, caches); steady play comes after it.
constexpr int kSettleFrames = 60;
constexpr int kTimedFrames = 1200;

// One frame of headless, muted bot play of shipped level N (seed 1) from its second second on: the same
// 1200 frames at every run, so that two builds compare side by side. A level the bot finishes before
// then starts over. Also reports the heap allocations and bytes per frame.
void BM_LevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  auto play = std::make_unique<HeadlessLevel>(level, 1);
  play->Frames(kSettleFrames);
  HeapAllocations allocations;
  for (auto _ : state) {
    if (play->Done()) {
      state.PauseTiming();
      play.reset();  // one engine at a time
      play = std::make_unique<HeadlessLevel>(level, 1);
      play->Frames(kSettleFrames);
      state.ResumeTiming();
    }
    const HeapAllocations before = HeapAllocations::Now();
    play->Frames(1);
    const HeapAllocations used = HeapAllocations::Now() - before;
    allocations.count += used.count;
    allocations.bytes += used.bytes;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.count), benchmark::Counter::kAvgIterations);
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.bytes), benchmark::Counter::kAvgIterations);
}
// Every shipped level, by the level files' names.
void LevelArguments(benchmark::internal::Benchmark* b) {
  for (int level : testsupport::ShippedLevels()) b->Arg(level);
}
BENCHMARK(BM_LevelFrame)->Apply(LevelArguments)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

}  // namespace
