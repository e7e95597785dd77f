#include "engine/physics/IslandLanes.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>

namespace engine {

IslandLanes::IslandLanes() {
  islands_.reserve(kRoomIslands);
  entryOf_.reserve(kRoomObjects);
  rowEntries_.reserve(SweepLanes::kKinds * kRoomRows);
  for (auto& kind : rows_) kind.reserve(kRoomRows);
  levels_.reserve(kRoomRows);
  starts_.reserve(kRoomRows + 1);
  levelOf_.reserve(kRoomObjects);
  bodies_.reserve(kRoomObjects + SweepLanes::kCount);
  factors_.reserve(kRoomObjects + SweepLanes::kCount);
  places_.reserve(kRoomObjects);
}

int IslandLanes::Island(const btSolverConstraint& row) const {
  const int island = places_[static_cast<size_t>(row.m_solverBodyIdA)].island;
  return island >= 0 ? island : places_[static_cast<size_t>(row.m_solverBodyIdB)].island;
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
    islands_.push_back({island, 0, {}});
  }
  return entry;
}

template <typename Each>
void IslandLanes::ForEachRow(btConstraintArray& joints, btConstraintArray& contacts,
                             btConstraintArray& friction, Each each) const {
  btConstraintArray* const pools[SweepLanes::kKinds] = {&joints, &contacts, &friction};
  for (int kind = 0; kind < SweepLanes::kKinds; ++kind)
    for (int i = 0; i < pools[kind]->size(); ++i) each((*pools[kind])[i], kind, i);
}

namespace {

// Whether x is exactly 1 or a positive 0.
bool OneOrZero(btScalar x) {
  return x == 1 || (x == 0 && !std::signbit(x));
}

bool Ones(const btVector3& v) {
  return v.x() == 1 && v.y() == 1 && v.z() == 1 && OneOrZero(v.m_floats[3]);
}

// The bits of the fourth lanes of a row's vectors that the sweep multiplies by its bodies' factors, but
// their signs.
uint32_t FourthLanes(const btSolverConstraint& row) {
  auto bits = [](const btVector3& v) { return std::bit_cast<uint32_t>(v.m_floats[3]) & 0x7fffffffu; };
  return bits(row.m_contactNormal1) | bits(row.m_contactNormal2) | bits(row.m_angularComponentA) |
         bits(row.m_angularComponentB);
}

}  // namespace

bool IslandLanes::CopyBodies(const btAlignedObjectArray<btSolverBody>& bodies) {
  const size_t count = static_cast<size_t>(bodies.size());
  if (bodies_.capacity() < count + SweepLanes::kCount) bodies_.reserve(2 * count + SweepLanes::kCount);
  bodies_.resize(count + SweepLanes::kCount);
  places_.resize(count);
  bool ones = true;
  for (size_t i = 0; i < count; ++i) {
    const btSolverBody& body = bodies[static_cast<int>(i)];
    bodies_[i] = {body.m_deltaLinearVelocity, body.m_deltaAngularVelocity, body.m_invMass};
    places_[i] = body.m_originalBody
                     ? BodyPlace{static_cast<int>(i * sizeof(SweepBody)), body.m_originalBody->getIslandTag()}
                     : BodyPlace{-1, -1};
    if (body.m_originalBody)
      ones = ones && Ones(body.m_linearFactor) && Ones(body.m_angularFactor) &&
             std::isfinite(body.m_invMass.m_floats[3]);
  }
  const btVector3 zero(0, 0, 0);
  for (size_t i = count; i < bodies_.size(); ++i) bodies_[i] = {zero, zero, zero};
  return ones;
}

inline SweepRow IslandLanes::Visit(btSolverConstraint& row, int kind, int lane) const {
  // Lane by lane, as the sweep's four-wide products would work them out.
  auto linear = [&](const btVector3& normal, int body) {
    const btScalar* invMass = bodies_[static_cast<size_t>(body)].invMass.m_floats;
    btVector3 product;
    for (int k = 0; k < 4; ++k) product.m_floats[k] = normal.m_floats[k] * invMass[k];
    return product;
  };
  const int sink = (pool_->size() + lane) * static_cast<int>(sizeof(SweepBody));
  const int writeA = places_[static_cast<size_t>(row.m_solverBodyIdA)].write;
  const int writeB = places_[static_cast<size_t>(row.m_solverBodyIdB)].write;
  return {linear(row.m_contactNormal1, row.m_solverBodyIdA),
          linear(row.m_contactNormal2, row.m_solverBodyIdB),
          &row,
          row.m_solverBodyIdA * static_cast<int>(sizeof(SweepBody)),
          writeA < 0 ? sink : writeA,
          row.m_solverBodyIdB * static_cast<int>(sizeof(SweepBody)),
          writeB < 0 ? sink : writeB,
          kind == SweepLanes::kFriction ? &(*contacts_)[row.m_frictionIndex] : nullptr};
}

void IslandLanes::Build(btAlignedObjectArray<btSolverBody>& bodies, btConstraintArray& joints,
                        btConstraintArray& contacts, btConstraintArray& friction, btScalar threshold) {
  pool_ = &bodies;
  contacts_ = &contacts;
  const bool ones = CopyBodies(bodies);
  // The sweep leaves out factors of 1 where the products come out the same without them: where a
  // factor's fourth lane is 0, its product is 0 already (0 times 0 keeps the sign), given rows whose
  // fourth lanes are 0 and a finite inverse mass.
  uint32_t fourthLanes = 0;
  bool exact = false;
  int jointIterations = std::numeric_limits<int>::max();
  ForEachRow(joints, contacts, friction, [&](const btSolverConstraint& row, int kind, int) {
    fourthLanes |= FourthLanes(row);
    if (kind == SweepLanes::kJoint)
      jointIterations = std::min(jointIterations, row.m_overrideNumSolverIterations);
    exact = exact || row.m_jacDiagABInv == 0;
  });
  btConstraintArray* const pools[SweepLanes::kKinds] = {&joints, &contacts, &friction};
  for (int kind = 0; kind < SweepLanes::kKinds; ++kind) {
    const size_t total = static_cast<size_t>(pools[kind]->size());
    // Each list keeps its room from step to step, with room to spare when it grows.
    if (rows_[kind].capacity() < total) rows_[kind].reserve(2 * total);
    rows_[kind].resize(total);
  }
  // Only with a threshold of 0 and no NaN residual does the worst residual not depend on the rows' order.
  if (threshold == 0 && !exact)
    ByLevel(pools);
  else
    ByIsland(pools);
  const bool unit = ones && fourthLanes == 0;
  factors_.clear();
  if (!unit) {
    factors_.resize(bodies_.size(), {btVector3(1, 1, 1), btVector3(1, 1, 1)});
    for (int i = 0; i < bodies.size(); ++i)
      factors_[static_cast<size_t>(i)] = {bodies[i].m_linearFactor, bodies[i].m_angularFactor};
  }
  lanes_.bodies = bodies_.data();
  lanes_.factors = unit ? nullptr : factors_.data();
  lanes_.exactResidual = exact;
  lanes_.jointIterations = jointIterations;
}

void IslandLanes::ByLevel(btConstraintArray* const* pools) {
  const size_t bodyCount = places_.size();
  for (int kind = 0; kind < SweepLanes::kKinds; ++kind) {
    const btConstraintArray& pool = *pools[kind];
    const size_t total = static_cast<size_t>(pool.size());
    if (levels_.capacity() < total) levels_.reserve(2 * total);
    levels_.resize(total);
    levelOf_.assign(bodyCount, 0);
    // A row's level: one past the deepest of the rows before it of its kind that touch one of its bodies
    // (bodies that take no impulse do not count).
    int deepest = 0;
    for (size_t i = 0; i < total; ++i) {
      const btSolverConstraint& row = pool[static_cast<int>(i)];
      const size_t a = static_cast<size_t>(row.m_solverBodyIdA), b = static_cast<size_t>(row.m_solverBodyIdB);
      const bool movesA = places_[a].write >= 0, movesB = places_[b].write >= 0;
      const int level = 1 + std::max(movesA ? levelOf_[a] : 0, movesB ? levelOf_[b] : 0);
      if (movesA) levelOf_[a] = level;
      if (movesB) levelOf_[b] = level;
      levels_[i] = level;
      deepest = std::max(deepest, level);
    }
    // Counting sort by level, each level's rows in the pool's order.
    const size_t levelCount = static_cast<size_t>(deepest) + 1;
    if (starts_.capacity() < levelCount) starts_.reserve(2 * levelCount);
    starts_.assign(levelCount, 0);
    for (size_t i = 0; i < total; ++i) ++starts_[static_cast<size_t>(levels_[i])];
    int start = 0;
    for (int& s : starts_) start += std::exchange(s, start);
    for (size_t i = 0; i < total; ++i) {
      const int at = starts_[static_cast<size_t>(levels_[i])]++;
      rows_[kind][static_cast<size_t>(at)] =
          Visit((*pools[kind])[static_cast<int>(i)], kind, at % SweepLanes::kCount);
    }
    for (int l = 0; l < SweepLanes::kCount; ++l)
      lanes_.lanes[kind][l] = {rows_[kind].data(), l == 0 ? static_cast<int>(total) : 0};
  }
}

void IslandLanes::ByIsland(btConstraintArray* const* pools) {
  for (const IslandEntry& entry : islands_) entryOf_[Key(entry.island)] = -1;
  islands_.clear();
  rowEntries_.clear();
  btConstraintArray& joints = *pools[SweepLanes::kJoint];
  btConstraintArray& contacts = *pools[SweepLanes::kContact];
  btConstraintArray& friction = *pools[SweepLanes::kFriction];
  // Room to spare, so that a few more contacts in a later step do not take another allocation.
  const size_t rows = static_cast<size_t>(joints.size() + contacts.size() + friction.size());
  if (rowEntries_.capacity() < rows) rowEntries_.reserve(2 * rows);
  // A joint's rows, and a manifold's contacts, follow each other in the pools: most rows share the island
  // of the row before.
  int lastIsland = -1, lastEntry = -1;
  ForEachRow(joints, contacts, friction, [&](const btSolverConstraint& row, int kind, int) {
    const int island = Island(row);
    if (lastEntry < 0 || island != lastIsland) {
      lastIsland = island;
      lastEntry = Entry(island);
    }
    rowEntries_.push_back(lastEntry);
    ++islands_[static_cast<size_t>(lastEntry)].rows[static_cast<size_t>(kind)];
  });
  // Each island, in the order seen, to the shortest lane so far; rows in no island to the first lane.
  std::array<int, SweepLanes::kCount> length{};
  std::array<std::array<int, SweepLanes::kCount>, SweepLanes::kKinds> size{};
  for (IslandEntry& entry : islands_) {
    entry.lane = entry.island < 0
                     ? 0
                     : static_cast<int>(std::min_element(length.begin(), length.end()) - length.begin());
    for (int kind = 0; kind < SweepLanes::kKinds; ++kind) {
      length[entry.lane] += entry.rows[kind];
      size[kind][entry.lane] += entry.rows[kind];
    }
  }
  // Each kind's lanes one after another in its list, the longest first.
  std::array<std::array<int, SweepLanes::kCount>, SweepLanes::kKinds> cursor{};
  for (int kind = 0; kind < SweepLanes::kKinds; ++kind) {
    std::array<int, SweepLanes::kCount> order{};
    std::iota(order.begin(), order.end(), 0);
    const auto& sizes = size[kind];
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return sizes[a] != sizes[b] ? sizes[a] > sizes[b] : a < b; });
    int start = 0;
    for (int l = 0; l < SweepLanes::kCount; ++l) {
      cursor[kind][order[l]] = start;
      lanes_.lanes[kind][l] = {rows_[kind].data() + start, sizes[order[l]]};
      start += sizes[order[l]];
    }
  }
  size_t next = 0;
  ForEachRow(joints, contacts, friction, [&](btSolverConstraint& row, int kind, int) {
    const int lane = islands_[static_cast<size_t>(rowEntries_[next++])].lane;
    rows_[kind][static_cast<size_t>(cursor[kind][lane]++)] = Visit(row, kind, lane);
  });
}

void IslandLanes::WriteBack() {
  for (int i = 0; i < pool_->size(); ++i) {
    btSolverBody& body = (*pool_)[i];
    body.m_deltaLinearVelocity = bodies_[static_cast<size_t>(i)].linear;
    body.m_deltaAngularVelocity = bodies_[static_cast<size_t>(i)].angular;
  }
}

}  // namespace engine
