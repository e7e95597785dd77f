#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/RopeRenderer.h"
#include "engine/rope/ParticleAttachment.h"
#include "engine/rope/Rope.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One 60 fps frame of N ropes of 20 particles with default settings, each held at one end on the edge of a
// ledge so that it lies over the ledge and hangs down its side (collisions in play), drawn as a tube.
void BM_Ropes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  engine.AddModule<PhysicsWorld>();
  engine.LoadSceneNow(
      SceneDefinition{"Bench", [n](Scene&) {
                        GameObject* ledge = GameObject::Create("Ledge");
                        ledge->GetTransform().SetPosition({0, -0.5f, 0});
                        ledge->AddComponent<BoxCollider>()->SetSize({200, 1, 2});
                        auto material = Material::Create(Color::Red());
                        for (int i = 0; i < n; ++i) {
                          const Vec3 at{static_cast<float>(i) * 0.5f - n * 0.25f, 0.1f, -0.6f};
                          GameObject* hook = GameObject::Create("Hook");
                          hook->GetTransform().SetPosition(at);
                          GameObject* o = GameObject::Create("Rope");
                          o->GetTransform().SetPosition(at);
                          Rope* rope = o->AddComponent<Rope>();
                          rope->SetLength(1.9f);
                          o->AddComponent<RopeRenderer>(material);
                          o->AddComponent<ParticleAttachment>()->SetTarget(&hook->GetTransform());
                        }
                      }});
  for (int i = 0; i < 60; ++i) engine.RunFrame(kFrame);
  for (auto _ : state) engine.RunFrame(kFrame);
  state.counters["per_rope_frame"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Ropes)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
