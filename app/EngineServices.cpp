/*
 * Adds the modules a run needs to the engine in a fixed order and, for a windowed run, creates the
 * UI renderer and registers it as a render layer. The modules belong to the engine, while the
 * renderer belongs to this object, which takes it off the layer list again in its destructor.
 */
#include "app/EngineServices.h"

#include "content/sound/ClipBank.h"
#include "engine/audio/AudioSystem.h"
#include "engine/haptics/HapticSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderLayer.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/services/AppServices.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace app {

EngineServices::EngineServices(engine::Engine& engine, const ServiceOptions& options) : engine_(engine) {
  // RunGame has already added Input before opening the window, so it is added only when missing.
  if (!engine.GetModule<engine::Input>()) engine.AddModule<engine::Input>();
  engine.AddModule<engine::ui::EventSystem>();  // reads the touches Input has just sampled
  engine.AddModule<engine::PhysicsWorld>();
  // Nobody hears a headless or muted run: its sounds keep their time by bookkeeping, with no mixing.
  auto& audio = engine.AddModule<engine::AudioSystem>(
      options.windowed && !options.mute ? engine::AudioOutput::Device : engine::AudioOutput::None);
  audio.SetMuted(options.mute);
  engine.AddModule<engine::HapticSystem>(options.windowed);
  engine.AddModule<engine::AnalyticsSink>(engine::AnalyticsSink::FileIn(options.dataDir));
  const game::ClipBank& clips = game::ClipBank::Shared();
  // The lambda refers to the shared clip bank itself, not to a local, so it can be called after
  // this constructor has returned.
  engine.AddModule<engine::AppServices>(engine::Dependencies{
      options.dataDir, engine::Dependencies::kDefaultFont, [&clips] { return clips.Complete(); }});
  if (options.windowed) {
    uiRenderer_ = std::make_unique<engine::ui::UiRenderer>();
    engine::RegisterRenderLayer(uiRenderer_.get());
  }
}

EngineServices::~EngineServices() {
  // Runs before the uiRenderer_ member is destroyed, so the layer list does not keep a pointer to
  // a dead renderer.
  if (uiRenderer_) engine::UnregisterRenderLayer(uiRenderer_.get());
}

void EngineServices::Flush() {
  if (auto* sink = engine_.GetModule<engine::AnalyticsSink>()) sink->Flush();
}

}  // namespace app
