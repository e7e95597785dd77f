#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace game {

// The game's pictures, each drawn by code into an image when first shown: an icon per gun, the rope picture
// (white, to be tinted in a rope's colour), the power pictures, coin, lock, item frames, the hand
// pointer, the logo and the small icons of the start and in-play screens.
class Sprites {
 public:
  static constexpr int kGunCount = 14;

  Sprites();
  // Made on first use, kept for the run; the pictures are painted as they are first drawn.
  static const Sprites& Get();

  // Throws std::out_of_range for an id outside 0..13.
  const engine::ui::SpritePtr& Gun(int id) const;
  const engine::ui::SpritePtr& Chain() const { return chain_; }
  const engine::ui::SpritePtr& Power() const { return power_; }
  const engine::ui::SpritePtr& ExplosivePower() const { return explosivePower_; }
  const engine::ui::SpritePtr& Coin() const { return coin_; }
  const engine::ui::SpritePtr& Lock() const { return lock_; }
  const engine::ui::SpritePtr& Frame() const { return frame_; }
  const engine::ui::SpritePtr& SelectedFrame() const { return selectedFrame_; }
  const engine::ui::SpritePtr& Hand() const { return hand_; }
  const engine::ui::SpritePtr& Logo() const { return logo_; }
  const engine::ui::SpritePtr& Star() const { return star_; }
  const engine::ui::SpritePtr& Gear() const { return gear_; }
  const engine::ui::SpritePtr& Sound() const { return sound_; }
  const engine::ui::SpritePtr& Vibrate() const { return vibrate_; }
  const engine::ui::SpritePtr& Pause() const { return pause_; }
  const engine::ui::SpritePtr& Gift() const { return gift_; }

  std::vector<engine::ui::SpritePtr> All() const;

 private:
  std::vector<engine::ui::SpritePtr> guns_;
  engine::ui::SpritePtr chain_, power_, explosivePower_, coin_, lock_, frame_, selectedFrame_, hand_, logo_,
      star_, gear_, sound_, vibrate_, pause_, gift_;
};

}  // namespace game
