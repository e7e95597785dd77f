#pragma once

#include <filesystem>

#include "engine/core/Component.h"

namespace game {

// Starts the app services and the analytics service once per run. The first instance survives scene
// loads; later copies destroy themselves at creation.
class KX_AppConfigInit : public engine::Component {
 public:
  static KX_AppConfigInit* instance;

  // Where the analytics log goes (set by the scene).
  std::filesystem::path dataDirectory;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitializeAnalytics();
};

}  // namespace game
