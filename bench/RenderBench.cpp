/*
 * Times the rendering of a synthetic scene made of many boxes sharing one mesh, swaying ropes and
 * looping particle effects. The benchmark opens a window, sets Screen from its drawable size, adds
 * the render module and only then loads the scene. After warm-up frames it times each frame
 * itself, up to the point where GL has finished, because the median and the worst need single
 * samples rather than the library's average.
 */
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RopeRenderer.h"

using namespace engine;

namespace {

// A rope that sways, so its tube is rebuilt every frame as a simulated rope's would be.
class SwayingRope : public Component {
 public:
  explicit SwayingRope(Vec3 anchor) : anchor_(anchor) {}
  void Update() override {
    std::vector<Vec3> points;
    float t = Time::GameTime();
    // Seventeen points, with s running from 0 at the anchor to 1 at the free end. The sway is
    // multiplied by s, so the top point stays exactly on the anchor while the end, 3 units lower,
    // moves furthest.
    for (int i = 0; i <= 16; ++i) {
      float s = i / 16.0f;
      points.push_back(
          anchor_ + Vec3(std::sin(t * 2 + s * 3) * s * 0.8f, -3 * s, std::cos(t * 1.5f + s * 2) * s * 0.5f));
    }
    // Needs a RopeRenderer on the same object; BuildLevel adds it just before this component.
    GetGameObject().GetComponent<RopeRenderer>()->SetPoints(std::move(points));
  }

 private:
  Vec3 anchor_;
};

void BuildLevel() {
  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 14, -22});
  cam->GetTransform().LookAt({0, 0, 8});
  cam->AddComponent<Camera>();
  GameObject::Create("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, -30, 0});
  auto ground = GameObject::Create("Ground");
  ground->AddComponent<MeshRenderer>(Mesh::Box({80, 1, 80}), Material::Create(Color::FromHex(0xf2e3c6)));
  // The slab is 1 unit thick, so this height puts its top at y = 0.
  ground->GetTransform().SetPosition({0, -0.5f, 10});
  auto box = Mesh::RoundedBox({1, 1, 1}, 0.08f);
  const uint32_t palette[] = {0xe8322c, 0x2f7bf0, 0x3cc25a, 0xffc21a, 0x9b59d0, 0xff7f2a};
  std::vector<std::shared_ptr<Material>> materials;
  for (uint32_t c : palette) materials.push_back(Material::Create(Color::FromHex(c)));
  for (int i = 0; i < 500; ++i) {
    auto* o = GameObject::Create("Part");
    // Two layers of 250 boxes, each 25 wide and 10 deep; the integer divisions pick row and layer.
    // Box 262 gets x = 12 - 12 = 0, y = 0.5 + 1 = 1.5 and z = 10 % 10 * 2 = 0.
    o->GetTransform().SetPosition(
        {static_cast<float>(i % 25) - 12, 0.5f + (i / 250), static_cast<float>(i / 25 % 10) * 2});
    o->GetTransform().SetEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
    // The boxes share one mesh and six materials in turn, rather than having their own.
    o->AddComponent<MeshRenderer>(box, materials[i % materials.size()]);
  }
  auto ropeMaterial = Material::Create(Color::FromHex(0xff3fb4));
  for (int i = 0; i < 20; ++i) {
    auto* o = GameObject::Create("Rope");
    o->AddComponent<RopeRenderer>(ropeMaterial, 0.08f);
    o->AddComponent<SwayingRope>(Vec3(static_cast<float>(i) - 10, 6, 4));
  }
  for (int i = 0; i < 10; ++i) {
    auto* o = GameObject::Create("Effect");
    o->GetTransform().SetPosition({static_cast<float>(i) * 2 - 9, 2, 10});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Settings().looping = true;
    ps->Settings().rate = 40;
    ps->Settings().lifetime = 1;
    ps->SetStartColor(Color::FromHex(0xfff35c));
  }
}

// Frame time of a level-sized scene rendered at 720×1280 with whatever GL SDL finds (software GL through
// the offscreen driver when there is no display), as the median and the worst of the timed frames. The
// llvmpipe threads follow LP_NUM_THREADS; KNOTSHOT_MSAA=4 measures with multisampling on software GL.
void BM_RenderLevelFrame(benchmark::State& state) {
  // Has to come before the window opens, since SDL reads the variable when its video system
  // starts. A driver chosen by the caller is kept.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  // Without vsync, the swap does not wait for the display and hide the cost of the frame.
  std::shared_ptr<Window> window = Window::Open({.vsync = false}, error);
  if (!window) {
    state.SkipWithError(("no GL window: " + error).c_str());
    return;
  }
  int w, h;
  window->DrawableSize(w, h);
  Screen::SetSize(w, h);
  Engine engine;
  auto& renderer = engine.AddModule<RenderModule>(window);
  engine.LoadSceneNow(SceneDefinition{"Bench", [](Scene&) { BuildLevel(); }});
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 60);  // particles fill up, caches warm
  // Completes the warm-up frames' pending GL work, which would otherwise be charged to the first
  // timed frame.
  glFinish();
  std::vector<double> ms;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    engine.RunFrame(1.0 / 60);
    window->Swap();
    // GL may return before its commands have run; waiting here makes the sample cover the drawing
    // and not just its submission.
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  // Sorting puts the median in the middle and the worst last. With 300 samples this takes index
  // 150, the upper of the two middle values.
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
  // The draw call and instance counts describe the last frame only, not an average.
  state.counters["draw_calls"] = renderer.LastFrameStats().drawCalls;
  state.counters["instances"] = renderer.LastFrameStats().instances;
  state.counters["msaa_samples"] = window->Samples();
  state.counters["shadow_map"] = renderer.ShadowMapSizeInUse();
}
// The fixed iteration count sets the number of samples, so the maximum is taken over equally many
// frames in each run.
BENCHMARK(BM_RenderLevelFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
