/*
 * Measures ragdoll physics in two ways. The standing case keeps one engine and times single frames
 * after a warm-up, while the pile case builds a new engine for each iteration and times the whole
 * fall. Their counters therefore use different units: time per ragdoll per frame, and time per
 * body per physics step.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/RagdollFixture.h"

using namespace engine;
using namespace testsupport;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One 60 fps frame of N standing ragdolls, spread apart and kept awake, after a second to settle.
void BM_StandingRagdolls(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  engine.AddModule<PhysicsWorld>();
  engine.LoadSceneNow(SceneDefinition{
      "Bench", [n](Scene&) {
        BuildGround({0, 0, 0}, {200, 1, 200});
        // Rows of ten, 3 units apart: ragdoll 37 stands at x = 7 * 3 - 15 = 6 and z = 3 * 3 - 15 =
        // -6.
        for (int i = 0; i < n; ++i)
          BuildRagdoll({static_cast<float>(i % 10) * 3 - 15, 0, static_cast<float>(i / 10) * 3 - 15});
      }});
  for (int i = 0; i < 60; ++i) engine.RunFrame(kFrame);
  for (auto _ : state) engine.RunFrame(kFrame);
  state.counters["per_ragdoll_frame"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StandingRagdolls)->Arg(1)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// 160 ragdolls dropped in 16 piles of 10, limbs driven to their pose, awake: 600 frames (500 physics steps)
// per iteration, for comparison with other engines' ragdoll-pile figures in time per body per step.
void BM_RagdollPile(benchmark::State& state) {
  constexpr int kPiles = 16, kPerPile = 10, kFrames = 600;
  long steps = 0;
  for (auto _ : state) {
    // Building and destroying the engine are kept out of the measured time.
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    engine->AddModule<PhysicsWorld>();
    engine->LoadSceneNow(
        SceneDefinition{"Bench", [](Scene&) {
                          BuildGround({0, 0, 0}, {200, 1, 200});
                          for (int p = 0; p < kPiles; ++p)
                            for (int k = 0; k < kPerPile; ++k) {
                              // Piles form a 4 by 4 grid, with 2.2 units between the ragdolls of a
                              // pile. Pile 5, ragdoll 3 starts at x = -2.5, y = 0.5 + 6.6 = 7.1
                              // and z = -2.5.
                              const Vec3 at{static_cast<float>(p % 4) * 5 - 7.5f, 0.5f + k * 2.2f,
                                            static_cast<float>(p / 4) * 5 - 7.5f};
                              Ragdoll r = BuildRagdoll(at, static_cast<float>(k * 37 + p * 11));
                              // Only the root joint's angular drives are switched off here; the
                              // other joints are left as built.
                              r.Joint(kRoot).SetAngularXDrive({kDriveOff, 0});
                              r.Joint(kRoot).SetAngularYZDrive({kDriveOff, 0});
                            }
                        }});
    const uint64_t before = engine->GetClock().stepCount;
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) engine->RunFrame(kFrame);
    state.PauseTiming();
    // Steps are read from the clock because frames and physics steps do not match one to one.
    steps += static_cast<long>(engine->GetClock().stepCount - before);
    engine.reset();
    state.ResumeTiming();
  }
  // The steps are already summed over the iterations, so a plain rate is right here. Three
  // iterations of 500 steps with 160 ragdolls make 240,000 times kPartCount body steps.
  const double bodySteps = static_cast<double>(steps) * kPiles * kPerPile * static_cast<int>(kPartCount);
  state.counters["per_body_step"] =
      benchmark::Counter(bodySteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RagdollPile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
