#pragma once

#include "engine/core/GameObject.h"

namespace game {

// What the shop and the gun upgrade show on the 3D stage "Shop3DItems", seen through the shop camera: a
// lit showroom backdrop, a large model of every gun (one preview per gun id, in id order) and the rope
// preview, a rope hanging from a bobbing ring and swinging its knot round in circles; and the upgrade's
// burst of sparks.
class ShopStage {
 public:
  // Where the previews stand in the stage's frame: in the upper part of the screen, above the shop's lists.
  static constexpr engine::Vec3 kPreviewCentre{0, 2.65f, 0};

  // Fills the shop preview parent: the gun previews and the rope preview parent at their StagePaths
  // indices, then the backdrop. It starts hidden: the shop shows it.
  static void BuildPreviews(engine::GameObject& previewParent);
  // The upgrade effect's sparks, on the object with its particle system.
  static void SetUpUpgradeEffect(engine::GameObject& effect);
};

}  // namespace game
