#include <benchmark/benchmark.h>

#include "content/sound/ClipBank.h"

// The whole clip bank is synthesized at start-up; it must stay well under a second.
static void BM_SynthesizeClipBank(benchmark::State& state) {
  for (auto _ : state) {
    game::ClipBank bank;
    benchmark::DoNotOptimize(bank.Clips().data());
  }
}
BENCHMARK(BM_SynthesizeClipBank)->Unit(benchmark::kMillisecond);
