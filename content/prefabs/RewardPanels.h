#pragma once

#include "engine/core/GameObject.h"

namespace game {

class UiManager;

// The panels of the rewards on the level's canvas: the gift panel and the random reward picker.
class RewardPanels {
 public:
  // The gift panel (hidden) with its GiftPanelManager, which finds by position (UiPaths) the title, the
  // claim button, the decline button (hidden until offered) and the coin counter with its text.
  static engine::GameObject* BuildGiftPanel(engine::Transform& canvas);
  // The random reward picker (hidden) with its RandomGunManager; `ui` gives the logo it hides.
  static engine::GameObject* BuildRandomItemPanel(engine::Transform& canvas, const UiManager& ui);
};

}  // namespace game
