#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/physics/SimdRows.h"

namespace engine {

// Splits one solver group's rows into SimdRows' lanes by simulation island (the islands Bullet solves in
// one group), each island whole in one lane and the lanes about as long as each other, and copies the
// bodies' delta velocities side by side for the sweeps of the step (48 bytes per body, where Bullet's
// solver body spreads what a row reads over three cache lines). WriteBack hands them back to Bullet's
// bodies.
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
  void Build(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& joints,
             btConstraintArray& contacts, btConstraintArray& friction);
  SweepLanes& Lanes() { return lanes_; }
  // The bodies' delta velocities, as the sweeps left them, back into the pool given to Build.
  void WriteBack();

 private:
  int Island(const btSolverConstraint& row) const;
  static size_t Key(int island);
  int Entry(int island);  // the island's index in islands_, added on first sight
  template <typename Each>
  void ForEachRow(btConstraintArray& joints, btConstraintArray& contacts, btConstraintArray& friction,
                  Each each) const;
  bool CopyBodies(const btAlignedObjectArray<btSolverBody>& bodies);  // whether all their factors are 1
  SweepRow Visit(btSolverConstraint& row, int lane) const;

  struct IslandEntry {
    int island;
    int lane;
    std::array<int, SweepLanes::kKinds> rows;  // of each kind
  };
  std::vector<IslandEntry> islands_;  // per island seen
  std::vector<int> entryOf_;          // per Key(island): its index in islands_, −1 while unseen
  std::vector<int> rowEntries_;       // per row in the order visited: its island's index in islands_
  // Per kind of row: the lanes' rows one lane after another.
  std::array<std::vector<SweepRow>, SweepLanes::kKinds> rows_;
  // Per solver body, then per lane the slot that takes the impulses of bodies that take none.
  std::vector<SweepBody> bodies_;
  std::vector<SweepFactors> factors_;
  // Per solver body: its offset in bodies_ and its island, or −1 for both if it takes no impulse (no rigid
  // body: it is in no island either).
  struct BodyPlace {
    int write;
    int island;
  };
  std::vector<BodyPlace> places_;
  btAlignedObjectArray<btSolverBody>* pool_ = nullptr;
  SweepLanes lanes_;
};

}  // namespace engine
