#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

struct Spinner : Component {
  void Update() override { GetTransform().Rotate({0, 1, 0}); }
  Routine Blink() {
    for (;;) co_await WaitForSeconds(0.1f);
  }
  void Start() override { StartRoutine(Blink()); }
};

// One 60 fps frame of a scene with N objects three levels deep, each with a per-frame component and a
// routine: the engine's fixed cost per frame before physics and rendering.
void BM_FrameWithObjects(benchmark::State& state) {
  Engine engine;
  int n = static_cast<int>(state.range(0));
  engine.LoadSceneNow(
      SceneDefinition{"Bench", [n](Scene&) {
                        for (int i = 0; i < n; ++i) {
                          auto* root = GameObject::Create("Root");
                          auto* mid = GameObject::Create("Mid", &root->GetTransform());
                          GameObject::Create("Leaf", &mid->GetTransform())->AddComponent<Spinner>();
                        }
                      }});
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithObjects)->Arg(100)->Arg(1000);

}  // namespace
