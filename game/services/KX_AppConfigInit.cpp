#include "game/services/KX_AppConfigInit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/services/AppServices.h"
#include "game/SurvivingSlot.h"

namespace game {

namespace {

constexpr engine::Log kLog("KX_AppConfigInit");

}  // namespace

KX_AppConfigInit* KX_AppConfigInit::instance = nullptr;

void KX_AppConfigInit::Awake() {
  ClaimSurvivingSlot(*this, instance);
}

void KX_AppConfigInit::OnDestroy() {
  ReleaseSurvivingSlot(*this, instance);
}

void KX_AppConfigInit::Start() {
  // On success the services module makes its default app instance itself; a failure only costs the log
  // line, the game goes on.
  if (auto* services = engine::Engine::Current().GetModule<engine::AppServices>()) {
    services->CheckAndFixDependenciesAsync([](const engine::DependencyResult& result) {
      if (result.status == engine::DependencyStatus::Available) return;
      kLog.Error("could not resolve all app-services dependencies: %s (%s)", engine::ToString(result.status),
                 result.detail.c_str());
    });
  }
  // A phone asks for tracking consent first and starts analytics on any answer; the desktop has no such
  // prompt, so analytics starts at once.
  InitializeAnalytics();
}

void KX_AppConfigInit::InitializeAnalytics() {
  engine::Engine& engine = engine::Engine::Current();
  if (engine.GetModule<engine::AnalyticsSink>() || dataDirectory.empty()) return;
  engine.AddModule<engine::AnalyticsSink>(engine::AnalyticsSink::FileIn(dataDirectory));
}

}  // namespace game
