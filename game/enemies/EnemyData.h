#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

// The configuration record of an enemy kind: what a kill is worth, the hit points per body region and the
// kind's voice. `EnemyID` is the kind's index in GameManager's list of records.
struct EnemyData {
  // Kind ids, the indices of Kinds().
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

  // The game's kinds in id order, with their voices from the run's clip bank; built once.
  static const std::vector<std::shared_ptr<const EnemyData>>& Kinds();
  // Kinds()[id]; std::out_of_range naming the id outside 0..4.
  static std::shared_ptr<const EnemyData> Kind(int id);
};

}  // namespace game
