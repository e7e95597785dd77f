#pragma once

#include <string>

namespace game {

// The game's one door to the analytics service: level progress and clicks on rewarded-video buttons.
// Events go to the running engine's analytics sink; without one (the service is not started) they are
// not sent.
class KX_AnalyticsEvents {
 public:
  static constexpr const char* kClickOnVideo = "AdsData:ClickOnVideo";

  static void StartLevelProgress(const std::string& levelName);
  static void CompleteLevelProgress(const std::string& levelName);
  static void FailLevelProgress(const std::string& levelName);
  static void ClickOnVideo();
};

}  // namespace game
