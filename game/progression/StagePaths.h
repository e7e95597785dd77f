#pragma once

namespace game {

// The children of the 3D stage "Shop3DItems" that the shop, gift, upgrade and random reward screens read
// by index. The stage's builders place each of them at its index and check it there.
class StagePaths {
 public:
  // The shop preview parent: its gun previews (one per gun id) and the rope preview's parent, whose child
  // kRopePreview is the rope preview: the rope with its chain renderer, and the knot with its renderer.
  static constexpr int kShopPreview = 0;
  static constexpr int kGunPreviews = 0;
  static constexpr int kRopePreviewParent = 1;
  static constexpr int kRopePreview = 0;
  static constexpr int kPreviewRope = 0;
  static constexpr int kPreviewKnot = 3;

  // The gift's 3D items: the gift box and its opening effect.
  static constexpr int kGiftItems = 2;
  static constexpr int kGiftBox = 0;
  static constexpr int kGiftOpenEffect = 1;

  // The random reward's celebration effects, one of which a won pick sets off.
  static constexpr int kCelebration = 3;

  // The upgrade stage: the upgrade effect and the king figure.
  static constexpr int kUpgradeStage = 4;
  static constexpr int kUpgradeEffect = 0;
  static constexpr int kKing = 1;
};

}  // namespace game
