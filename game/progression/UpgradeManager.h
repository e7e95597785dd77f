#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The gun upgrade panel: sells one upgrade step of the gun at a time for the same price, up to level 30,
// shows the level, and has a free-coin button. The canvas renders through the shop camera while it is
// open, so that the upgrade effect on the 3D stage shows behind it.
class UpgradeManager : public engine::Component {
 public:
  static constexpr int32_t kMaxLevel = 30;
  static constexpr int kUpgradeClip = 22;
  static constexpr int kNotEnoughClip = 25;
  static constexpr int kMaxClip = 30;

  engine::Handle<engine::GameObject> NotEoughCoinGM;
  std::array<engine::Handle<engine::ui::Image>, 3> UpgradeImg;
  engine::Handle<engine::ui::Text> PlayerLevelTXT;
  int32_t CoinNeed = 0;
  engine::Handle<engine::GameObject> UpgradeHint;
  engine::Handle<engine::ParticleSystem> effect;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void OnUpgradeClick();
  void OnFreeCoinBtnClick();
  void OnFreeCoinFinishAd();

 private:
  void ShowLevel();
};

}  // namespace game
