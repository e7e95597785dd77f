#pragma once

#include <vector>

#include "engine/ui/Sprite.h"

namespace game {

// The pictures of the princess in her cage for the lose panel, one per group of levels, and the crowned
// level holder of the boss levels. Drawn by code when first shown, kept for the run.
class PrincessPictures {
 public:
  static constexpr int kCount = 10;

  static const PrincessPictures& Get();
  const std::vector<engine::ui::SpritePtr>& Caged() const { return caged_; }
  const engine::ui::SpritePtr& BossHolder() const { return bossHolder_; }
  const engine::ui::SpritePtr& Holder() const { return holder_; }

 private:
  PrincessPictures();
  std::vector<engine::ui::SpritePtr> caged_;
  engine::ui::SpritePtr bossHolder_, holder_;
};

}  // namespace game
