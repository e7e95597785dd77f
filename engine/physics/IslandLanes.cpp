#include "engine/physics/IslandLanes.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <numeric>

namespace engine {

IslandLanes::IslandLanes() {
  islands_.reserve(kRoomIslands);
  entryOf_.reserve(kRoomObjects);
  rowEntries_.reserve(SweepLanes::kKinds * kRoomRows);
  for (auto& kind : rows_)
    for (auto& lane : kind) lane.reserve(kRoomRows);
}

int IslandLanes::Island(const btSolverBody* bodies, const btSolverConstraint& row) const {
  const btRigidBody* a = bodies[row.m_solverBodyIdA].m_originalBody;
  const int island = a ? a->getIslandTag() : -1;
  if (island >= 0) return island;
  const btRigidBody* b = bodies[row.m_solverBodyIdB].m_originalBody;
  return b ? b->getIslandTag() : -1;
}

// Island tags are small indices into Bullet's union-find; rows in no island (a negative tag) share entry 0.
size_t IslandLanes::Key(int island) {
  return island < 0 ? 0 : static_cast<size_t>(island) + 1;
}

int IslandLanes::Entry(int island) {
  const size_t key = Key(island);
  if (key >= entryOf_.size()) entryOf_.resize(key + 1, -1);
  int& entry = entryOf_[key];
  if (entry < 0) {
    entry = static_cast<int>(islands_.size());
    islands_.push_back({island, 0});
  }
  return entry;
}

template <typename Each>
void IslandLanes::ForEachRow(btSolverBody* bodies, btConstraintArray& joints, btConstraintArray& contacts,
                             btConstraintArray& friction, Each each) const {
  btConstraintArray* const pools[SweepLanes::kKinds] = {&joints, &contacts, &friction};
  for (int kind = 0; kind < SweepLanes::kKinds; ++kind)
    for (int i = 0; i < pools[kind]->size(); ++i) {
      btSolverConstraint& row = (*pools[kind])[i];
      each(SweepRow{&row, &bodies[row.m_solverBodyIdA], &bodies[row.m_solverBodyIdB]}, kind);
    }
}

void IslandLanes::Build(btSolverBody* bodies, btConstraintArray& joints, btConstraintArray& contacts,
                        btConstraintArray& friction) {
  for (const auto& [island, count] : islands_) entryOf_[Key(island)] = -1;
  islands_.clear();
  rowEntries_.clear();
  // Room to spare, so that a few more contacts in a later step do not take another allocation.
  const size_t rows = static_cast<size_t>(joints.size() + contacts.size() + friction.size());
  if (rowEntries_.capacity() < rows) rowEntries_.reserve(2 * rows);
  // A joint's rows, and a manifold's contacts, follow each other in the pools: most rows share the island
  // of the row before.
  int lastIsland = -1, lastEntry = -1;
  ForEachRow(bodies, joints, contacts, friction, [&](const SweepRow& row, int) {
    const int island = Island(bodies, *row.row);
    if (lastEntry < 0 || island != lastIsland) {
      lastIsland = island;
      lastEntry = Entry(island);
    }
    const int entry = lastEntry;
    rowEntries_.push_back(entry);
    ++islands_[entry].second;
  });
  // Each island, in the order seen, to the shortest lane so far; rows in no island to the first lane.
  std::array<int, SweepLanes::kCount> length{};
  for (auto& [island, count] : islands_) {
    const int lane =
        island < 0 ? 0 : static_cast<int>(std::min_element(length.begin(), length.end()) - length.begin());
    length[lane] += count;
    count = lane;
  }
  // Any lane may take all of a pool's rows as the islands shift between steps: room for that, to spare.
  btConstraintArray* const pools[SweepLanes::kKinds] = {&joints, &contacts, &friction};
  for (int kind = 0; kind < SweepLanes::kKinds; ++kind)
    for (auto& lane : rows_[kind]) {
      lane.clear();
      const size_t size = static_cast<size_t>(pools[kind]->size());
      if (lane.capacity() < size) lane.reserve(2 * size);
    }
  size_t next = 0;
  ForEachRow(bodies, joints, contacts, friction, [&](const SweepRow& row, int kind) {
    rows_[kind][islands_[rowEntries_[next++]].second].push_back(row);
  });
  // The longest lane first; each lane keeps its own rows' room from step to step.
  for (int kind = 0; kind < SweepLanes::kKinds; ++kind) {
    const auto& lanes = rows_[kind];
    std::array<int, SweepLanes::kCount> order{};
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return lanes[a].size() != lanes[b].size() ? lanes[a].size() > lanes[b].size() : a < b;
    });
    for (int l = 0; l < SweepLanes::kCount; ++l) {
      const auto& lane = lanes[order[l]];
      lanes_.lanes[kind][l] = {lane.data(), static_cast<int>(lane.size())};
    }
  }
}

}  // namespace engine
