#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

// The configuration record of an enemy kind: what a kill is worth, the hit points per body region and the
// kind's voice. `EnemyID` is the kind's index in GameManager's list of records. The records are content:
// the builders that make GameManager and each enemy hand them over.
struct EnemyData {
  // Kind ids, the indices of GameManager's list.
  static constexpr int kThug = 0;
  static constexpr int kHeavy = 1;
  static constexpr int kSkeleton = 2;
  // Its yell repeats while it pursues.
  static constexpr int kShouter = 3;
  static constexpr int kBoss = 4;
  static constexpr int kKindCount = 5;

  std::string Name;
  int EnemyID = 0;
  int Point = 0;
  int HeadHP = 1;
  int BodyHP = 1;
  int HandsHP = 1;
  int FootHP = 1;
  std::vector<engine::AudioClipPtr> HitSFX;
  std::vector<engine::AudioClipPtr> HitChizSFX;
  std::vector<engine::AudioClipPtr> DeadSFX;
  std::vector<engine::AudioClipPtr> YellingSFX;
  std::vector<engine::AudioClipPtr> FallingSFX;
};

}  // namespace game
