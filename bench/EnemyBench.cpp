/*
 * Measures the frame cost of enemies that track moving targets. The scene is built, left to
 * settle, given its orders and run a little longer before timing starts, so the timed loop sees
 * steady behaviour. One lambda moves the targets and runs the engine for both warm-up and timed
 * frames, which keeps the motion continuous.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "content/prefabs/EnemyPrefab.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameLayers.h"
#include "game/enemies/APRController.h"

using namespace engine;
using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One 60 fps frame of N enemies on a floor, all turning towards targets that circle them; every other
// one walks after its target, the rest stand and sway.
void BM_Enemies(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GameLayers::Name();
  Engine engine;
  engine.AddModule<PhysicsWorld>();
  std::vector<Handle<GameObject>> targets;
  std::vector<Vec3> centres;
  engine.LoadSceneNow(SceneDefinition{"Bench", [&](Scene&) {
                                        GameObject* floor = GameObject::Create("Ground");
                                        floor->SetLayer(GameLayers::kGround);
                                        floor->GetTransform().SetPosition({0, -0.5f, 0});
                                        floor->AddComponent<BoxCollider>()->SetSize({300, 1, 300});
                                      }});
  std::vector<APRController*> enemies;
  for (int i = 0; i < n; ++i) {
    // Rows of ten, 12 units apart; the integer division picks the row. Enemy 13 stands at x = 3 *
    // 12 - 54 = -18 and z = 1 * 12 - 24 = -12.
    const Vec3 at{static_cast<float>(i % 10) * 12 - 54, 0, static_cast<float>(i / 10) * 12 - 24};
    GameObject* enemy = EnemyPrefab::Build();
    enemy->GetTransform().SetPosition(at);
    enemies.push_back(enemy->GetComponent<APRController>());
    targets.push_back(GameObject::Create("Target"));
    centres.push_back(at);
  }
  double t = 0;
  auto frame = [&] {
    t += kFrame;
    for (size_t i = 0; i < targets.size(); ++i) {
      // The index shifts each target's angle by one radian, so the enemies do not all turn in
      // step. At 0.4 radians per second a full circle takes about 16 seconds.
      const float a = static_cast<float>(t * 0.4 + i);
      targets[i]->GetTransform().SetPosition(centres[i] + Vec3(4 * std::cos(a), 1, 4 * std::sin(a)));
    }
    engine.RunFrame(kFrame);
  };
  // A second and a half to settle before any enemy has a target.
  for (int i = 0; i < 90; ++i) frame();
  for (size_t i = 0; i < enemies.size(); ++i) {
    enemies[i]->InitLockOn(targets[i].Get());
    // Even indices walk, so the run with a single enemy measures a walking one.
    if (i % 2 == 0) enemies[i]->InitMove(targets[i].Get());
  }
  for (int i = 0; i < 60; ++i) frame();
  for (auto _ : state) frame();
  // Enemies times iterations over time, inverted, gives time per enemy per frame: 10 enemies at 2
  // ms a frame show 0.2 ms.
  state.counters["per_enemy_frame"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Layers::Reset();
}
BENCHMARK(BM_Enemies)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
