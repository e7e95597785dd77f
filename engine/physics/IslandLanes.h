#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/physics/SimdRows.h"

namespace engine {

// Orders one solver group's rows for SimdRows' sweep and copies the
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

  // With Bullet's residual threshold of 0 and no row without effective mass, each kind's rows go in one
  // lane by level (ByLevel). Otherwise the worst residual may depend on the rows' order (a NaN residual,
  // which the rows after it can hide), and the rows go by island (ByIsland).
  void Build(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& joints,
             btConstraintArray& contacts, btConstraintArray& friction, btScalar threshold);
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
  SweepRow Visit(btSolverConstraint& row, int kind, int lane) const;
  // Each kind's rows in one lane, level by level: a row's level is one past the deepest level of the rows
  // before it in the pool that touch one of its bodies, so that rows of one level share no body that
  // takes impulses and each body sees its rows in the pool's order, while the CPU works on several rows
  // at once. Rows on bodies that take none go to the sinks of the four lanes in turn.
  void ByLevel(btConstraintArray* const* pools);
  // Each island whole in one lane, in the pool's order, and the lanes about as long as each other; rows of
  // bodies in no island (static and kinematic ones on both sides) go with the first lane.
  void ByIsland(btConstraintArray* const* pools);

  struct IslandEntry {
    int island;
    int lane;
    std::array<int, SweepLanes::kKinds> rows;  // of each kind
  };
  std::vector<IslandEntry> islands_;  // per island seen
  std::vector<int> entryOf_;          // per Key(island): its index in islands_, −1 while unseen
  std::vector<int> rowEntries_;       // per row in the order visited: its island's index in islands_
  std::vector<int> levels_;           // per row of a kind: its level
  std::vector<int> starts_;           // per level: where its rows start in the kind's list
  std::vector<int> levelOf_;          // per solver body: the level of its last row so far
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
  btConstraintArray* contacts_ = nullptr;
  SweepLanes lanes_;
};

}  // namespace engine
