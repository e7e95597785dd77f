#pragma once

#include "engine/core/GameObject.h"

namespace game {

class UiManager;

// The 3D pieces of the rewards: the gift box of the gift panel and the celebration effects of the random
// reward picker (children of the stage "Shop3DItems"), and the new-gun offer of a level.
class RewardStage {
 public:
  static constexpr int kCelebrations = 3;

  // "GiftItems": the gift box (turning, opening on the trigger "open") and the opening effect where the
  // gift panel reads them (StagePaths), then the backdrop. Hidden, at scale 0 until the gift panel shows it.
  static engine::GameObject* BuildGiftItems(engine::Transform& stage);
  // "Celebration": inactive bursts of confetti and stars, one of which a won pick sets off.
  static engine::GameObject* BuildCelebration(engine::Transform& stage);
  // The "TakeNewGun" object offering gun `gunId` (std::out_of_range outside 0..13): its camera and the gun
  // turning on a pedestal, at the children TakeNewGun shows, both hidden until the offer shows; far from
  // the level.
  static engine::GameObject* BuildNewGunOffer(int gunId);
};

}  // namespace game
