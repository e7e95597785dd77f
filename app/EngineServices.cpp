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
  if (!engine.GetModule<engine::Input>()) engine.AddModule<engine::Input>();
  engine.AddModule<engine::ui::EventSystem>();  // reads the touches Input has just sampled
  engine.AddModule<engine::PhysicsWorld>();
  // Headless runs mix sound by frame time, so they are reproducible and need no sound card.
  auto& audio = engine.AddModule<engine::AudioSystem>(options.windowed ? engine::AudioOutput::Device
                                                                       : engine::AudioOutput::FrameClocked);
  audio.SetMuted(options.mute);
  engine.AddModule<engine::HapticSystem>(options.windowed);
  engine.AddModule<engine::AnalyticsSink>(engine::AnalyticsSink::FileIn(options.dataDir));
  const game::ClipBank& clips = game::ClipBank::Shared();
  engine.AddModule<engine::AppServices>(engine::Dependencies{
      options.dataDir, engine::Dependencies::kDefaultFont, [&clips] { return clips.Complete(); }});
  if (options.windowed) {
    uiRenderer_ = std::make_unique<engine::ui::UiRenderer>();
    engine::RegisterRenderLayer(uiRenderer_.get());
  }
}

EngineServices::~EngineServices() {
  if (uiRenderer_) engine::UnregisterRenderLayer(uiRenderer_.get());
}

void EngineServices::Flush() {
  if (auto* sink = engine_.GetModule<engine::AnalyticsSink>()) sink->Flush();
}

}  // namespace app
