#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/physics/SimdRows.h"

namespace engine {

// Splits one solver group's rows into SimdRows' lanes by simulation island (the islands Bullet solves in
// one group), each island whole in one lane and the lanes about as long as each other.
class IslandLanes {
 public:
  // Rows of each kind, islands and collision objects (island tags index them) that the lists have room
  // for from the start: more than a shipped level's busiest step, so that islands growing in play (a rope
  // binding two figures) take no heap memory. Past it the lists grow as needed.
  static constexpr size_t kRoomRows = 4096;
  static constexpr size_t kRoomIslands = 256;
  static constexpr size_t kRoomObjects = 4096;
  IslandLanes();

  // Rows of bodies that are in no island (static and kinematic ones on both sides) go with the first lane.
  void Build(btSolverBody* bodies, btConstraintArray& joints, btConstraintArray& contacts,
             btConstraintArray& friction);
  const SweepLanes& Lanes() const { return lanes_; }

 private:
  int Island(const btSolverBody* bodies, const btSolverConstraint& row) const;
  static size_t Key(int island);
  int Entry(int island);  // the island's index in islands_, added on first sight
  template <typename Each>
  void ForEachRow(btSolverBody* bodies, btConstraintArray& joints, btConstraintArray& contacts,
                  btConstraintArray& friction, Each each) const;

  // Per island seen: its tag and its row count, then its lane.
  std::vector<std::pair<int, int>> islands_;
  std::vector<int> entryOf_;     // per Key(island): its index in islands_, −1 while unseen
  std::vector<int> rowEntries_;  // per row in the order visited: its island's index in islands_
  // Per kind of row and lane.
  std::array<std::array<std::vector<SweepRow>, SweepLanes::kCount>, SweepLanes::kKinds> rows_;
  SweepLanes lanes_;
};

}  // namespace engine
