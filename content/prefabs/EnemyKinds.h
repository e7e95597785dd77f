#pragma once

#include <memory>
#include <vector>

#include "game/enemies/EnemyData.h"

namespace game {

// The game's enemy kinds: one EnemyData record per kind id (EnemyData::kThug to kBoss), with the points,
// hit points and voices from the run's clip bank. The builders hand these records to GameManager and to
// each enemy they make.
class EnemyKinds {
 public:
  // The records in id order; built once.
  static const std::vector<std::shared_ptr<const EnemyData>>& All();
  // All()[id]; std::out_of_range naming the id outside 0..4.
  static std::shared_ptr<const EnemyData> Get(int id);
};

}  // namespace game
