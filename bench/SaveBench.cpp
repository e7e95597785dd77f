#include <benchmark/benchmark.h>

#include "engine/save/SaveCodec.h"

using namespace engine;

namespace {

SaveValues ManyValues(int64_t count) {
  SaveValues values;
  for (int64_t k = 0; k < count; ++k) values.emplace("profile.kx?tag=key" + std::to_string(k), int32_t(k));
  return values;
}

// Writing out a store of N keys, as every save does: must grow linearly with N (a store of 200 000 keys
// once took 19 s to save at quit).
void BM_EncodeSave(benchmark::State& state) {
  const SaveValues values = ManyValues(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(EncodeSave(values));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EncodeSave)->RangeMultiplier(10)->Range(100, 200000)->Complexity(benchmark::oN);

// Reading it back, as every start does.
void BM_DecodeSave(benchmark::State& state) {
  const std::string text = EncodeSave(ManyValues(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(DecodeSave(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeSave)->RangeMultiplier(10)->Range(100, 200000)->Complexity(benchmark::oN);

}  // namespace
