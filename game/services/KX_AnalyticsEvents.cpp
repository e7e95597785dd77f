/*
 * Turns each call into one event for the engine's analytics sink, with the three level calls
 * sharing one helper that differs only in the status passed.
 */
#include "game/services/KX_AnalyticsEvents.h"

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsSink.h"

namespace game {

namespace {
// Looked up anew for each event, so events start to flow once the module is added. Null without an
// engine or a sink, which callers must check.
engine::AnalyticsSink* Sink() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().GetModule<engine::AnalyticsSink>()
                                      : nullptr;
}

void Progression(engine::ProgressionStatus status, const std::string& levelName) {
  if (auto* sink = Sink()) sink->ProgressionEvent(status, levelName);
}
}  // namespace

void KX_AnalyticsEvents::StartLevelProgress(const std::string& levelName) {
  Progression(engine::ProgressionStatus::Start, levelName);
}

void KX_AnalyticsEvents::CompleteLevelProgress(const std::string& levelName) {
  Progression(engine::ProgressionStatus::Complete, levelName);
}

void KX_AnalyticsEvents::FailLevelProgress(const std::string& levelName) {
  Progression(engine::ProgressionStatus::Fail, levelName);
}

void KX_AnalyticsEvents::ClickOnVideo() {
  if (auto* sink = Sink()) sink->DesignEvent(kClickOnVideo);
}

}  // namespace game
