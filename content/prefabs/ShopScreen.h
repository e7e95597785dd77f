#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

namespace game {

// The menus opened from the start screen: the shop (its top bar, the window onto the 3D previews, the
// free-coin button and the sheet with the guns and ropes tabs) and the gun upgrade panel.
class ShopScreen {
 public:
  static constexpr int kGunPrice = 250;
  static constexpr int kRopePrice = 150;
  static constexpr int kUpgradePrice = 100;

  struct Covered {
    engine::GameObject* firstPanel;    // the coin counter and level holder
    engine::GameObject* startOverlay;  // the logo, play button and menu buttons
  };

  // Fills the shop panel (inactive) with ShopManager and its two tabs, each with ShopPanelManager.
  static void BuildShop(engine::GameObject& panel, const std::vector<engine::Color>& ropeColors,
                        const Covered& covered);
  // Fills the gun upgrade panel (inactive) with UpgradeManager; `upgradeHint` is the start screen's.
  static void BuildUpgrade(engine::GameObject& panel, engine::GameObject* upgradeHint,
                           const Covered& covered);
};

}  // namespace game
