#include "engine/physics/SimdRows.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

using V4 = float __attribute__((vector_size(16)));
static_assert(sizeof(btVector3) == sizeof(V4) && sizeof(btScalar) == sizeof(float));

// btVector3 keeps its three components and a spare in 16 bytes.
inline V4 Load(const btVector3& v) {
  V4 r;
  std::memcpy(&r, v.m_floats, sizeof r);
  return r;
}
inline void Store(btVector3& v, V4 r) {
  std::memcpy(v.m_floats, &r, sizeof r);
}

// The dot products of four pairs, products four at a time and each sum in the order of Bullet's scalar
// dot product (x + y, then z): the same bits as its rows, so that a run plays exactly as it does with
// them. The products are turned so that one vector sum adds the four pairs' x, y and z side by side.
inline V4 Dots(V4 p0, V4 p1, V4 p2, V4 p3) {
  const V4 low01 = __builtin_shufflevector(p0, p1, 0, 4, 1, 5);   // x0 x1 y0 y1
  const V4 low23 = __builtin_shufflevector(p2, p3, 0, 4, 1, 5);   // x2 x3 y2 y3
  const V4 high01 = __builtin_shufflevector(p0, p1, 2, 6, 3, 7);  // z0 z1
  const V4 high23 = __builtin_shufflevector(p2, p3, 2, 6, 3, 7);  // z2 z3
  const V4 x = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
  const V4 y = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
  const V4 z = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
  return (x + y) + z;
}

// The row's impulse change before clamping, computed as Bullet's rows do.
inline btScalar UnclampedDelta(V4 normal1, V4 relpos1CrossNormal, V4 normal2, V4 relpos2CrossNormal,
                               V4 linearA, V4 angularA, V4 linearB, V4 angularB, btScalar rhs,
                               btScalar applied, btScalar cfm, btScalar jacDiagABInv) {
  const V4 dots = Dots(normal1 * linearA, relpos1CrossNormal * angularA, normal2 * linearB,
                       relpos2CrossNormal * angularB);
  const btScalar velocityA = dots[0] + dots[1];
  const btScalar velocityB = dots[2] + dots[3];
  btScalar delta = rhs - applied * cfm;
  delta -= velocityA * jacDiagABInv;
  delta -= velocityB * jacDiagABInv;
  return delta;
}

// The impulse change clamped so that the row's impulse stays within its limits, as Bullet clamps it; a
// contact row has no upper limit, so its check is left out at compile time.
template <bool kUpperLimit>
__attribute__((always_inline)) inline btScalar Clamp(btScalar delta, btScalar lower, btScalar upper,
                                                     btScalar& applied) {
  const btScalar sum = applied + delta;
  if (sum < lower) {
    delta = lower - applied;
    applied = lower;
  } else if (kUpperLimit && sum > upper) {
    delta = upper - applied;
    applied = upper;
  } else {
    applied = sum;
  }
  return delta;
}

inline btScalar Residual(btScalar delta, btScalar jacDiagABInv) {
  return static_cast<btScalar>(static_cast<double>(delta) * (1. / static_cast<double>(jacDiagABInv)));
}

inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
  if (!body.m_originalBody) return;
  Store(body.m_deltaLinearVelocity, Load(body.m_deltaLinearVelocity) + Load(normal) * Load(body.m_invMass) *
                                                                           impulse *
                                                                           Load(body.m_linearFactor));
  Store(body.m_deltaAngularVelocity,
        Load(body.m_deltaAngularVelocity) + Load(angular) * (impulse * Load(body.m_angularFactor)));
}

// Bullet's rows, for the solver's hooks.
template <bool kUpperLimit>
__attribute__((always_inline)) inline btScalar RowClamped(btSolverBody& a, btSolverBody& b,
                                                          const btSolverConstraint& c) {
  btScalar applied = c.m_appliedImpulse;
  btScalar delta =
      UnclampedDelta(Load(c.m_contactNormal1), Load(c.m_relpos1CrossNormal), Load(c.m_contactNormal2),
                     Load(c.m_relpos2CrossNormal), Load(a.internalGetDeltaLinearVelocity()),
                     Load(a.internalGetDeltaAngularVelocity()), Load(b.internalGetDeltaLinearVelocity()),
                     Load(b.internalGetDeltaAngularVelocity()), c.m_rhs, applied, c.m_cfm, c.m_jacDiagABInv);
  delta = Clamp<kUpperLimit>(delta, c.m_lowerLimit, c.m_upperLimit, applied);
  c.m_appliedImpulse = applied;
  Apply(a, c.m_contactNormal1, c.m_angularComponentA, delta);
  Apply(b, c.m_contactNormal2, c.m_angularComponentB, delta);
  return Residual(delta, c.m_jacDiagABInv);
}

__attribute__((target_clones("avx2", "default"))) btScalar SolveGeneric(btSolverBody& a, btSolverBody& b,
                                                                        const btSolverConstraint& c) {
  return RowClamped<true>(a, b, c);
}

__attribute__((target_clones("avx2", "default"))) btScalar SolveLowerLimit(btSolverBody& a, btSolverBody& b,
                                                                           const btSolverConstraint& c) {
  return RowClamped<false>(a, b, c);
}

// The worst squared residual so far, kept as Bullet's iteration keeps it, and whether it may still come out
// at most a threshold of 0.
struct Worst {
  btScalar squared = 0;
  bool open = true;
};

// How a sweep keeps its worst residual: every row's (kExact); every row's until a row's impulse change is
// over 2^-70 of its inverse effective mass, whose residual (at least 2^-71 in float) squares to more than
// 0 (kSettle); none, once that has been seen (kClosed).
enum class Tracking { kExact, kSettle, kClosed };

template <Tracking kTracking>
__attribute__((always_inline)) inline void Track(Worst& worst, btScalar delta, btScalar jacDiagABInv) {
  if constexpr (kTracking != Tracking::kClosed) {
    if (kTracking == Tracking::kSettle) {
      if (!worst.open) return;
      if (std::fabs(delta) * 0x1p70f > std::fabs(jacDiagABInv)) {
        worst.open = false;
        return;
      }
    }
    const btScalar residual = Residual(delta, jacDiagABInv);
    worst.squared = btMax(worst.squared, residual * residual);
  }
}

// What a sweep reads besides its rows, in locals: the rows' stores could otherwise be taken to change it.
struct Sweeping {
  SweepBody* bodies;
  const SweepFactors* factors;
  int iteration;
  SweepBody& Body(int offset) const {
    return *reinterpret_cast<SweepBody*>(reinterpret_cast<char*>(bodies) + offset);
  }
};

// Bullet's update of a body's delta velocities. A factor of exactly 1 leaves a product as it is, and
// IslandLanes keeps `factors` null only where the fourth lanes' products come out the same without them.
template <bool kUnitFactors>
__attribute__((always_inline)) inline void Apply(const Sweeping& s, int offset, V4 linear, V4 angular,
                                                 btScalar impulse) {
  SweepBody& body = s.Body(offset);
  if constexpr (kUnitFactors) {
    Store(body.linear, Load(body.linear) + linear * impulse);
    Store(body.angular, Load(body.angular) + angular * impulse);
  } else {
    const SweepFactors& f = s.factors[static_cast<size_t>(offset) / sizeof(SweepBody)];
    Store(body.linear, Load(body.linear) + linear * impulse * Load(f.linear));
    Store(body.angular, Load(body.angular) + angular * (impulse * Load(f.angular)));
  }
}

template <SweepLanes::Kind kKind, bool kUnitFactors, Tracking kTracking, bool kAllJoints>
__attribute__((always_inline)) inline void Visit(const SweepRow& visit, const Sweeping& s, Worst& worst) {
  btSolverConstraint& r = *visit.row;
  if constexpr (kKind == SweepLanes::kJoint && !kAllJoints) {
    if (!(s.iteration < r.m_overrideNumSolverIterations)) return;
  } else if constexpr (kKind == SweepLanes::kFriction) {
    // Friction holds up to its coefficient times its contact's normal impulse, and nothing without one.
    const btScalar normal = visit.contact->m_appliedImpulse;
    if (!(normal > 0)) return;
    r.m_lowerLimit = -(r.m_friction * normal);
    r.m_upperLimit = r.m_friction * normal;
  }
  const SweepBody& a = s.Body(visit.readA);
  const SweepBody& b = s.Body(visit.readB);
  const V4 normal1 = Load(r.m_contactNormal1), normal2 = Load(r.m_contactNormal2);
  btScalar applied = r.m_appliedImpulse;
  btScalar delta = UnclampedDelta(
      normal1, Load(r.m_relpos1CrossNormal), normal2, Load(r.m_relpos2CrossNormal), Load(a.linear),
      Load(a.angular), Load(b.linear), Load(b.angular), r.m_rhs, applied, r.m_cfm, r.m_jacDiagABInv);
  delta = Clamp<kKind != SweepLanes::kContact>(delta, r.m_lowerLimit, r.m_upperLimit, applied);
  r.m_appliedImpulse = applied;
  Apply<kUnitFactors>(s, visit.writeA, Load(visit.linearA), Load(r.m_angularComponentA), delta);
  Apply<kUnitFactors>(s, visit.writeB, Load(visit.linearB), Load(r.m_angularComponentB), delta);
  Track<kTracking>(worst, delta, r.m_jacDiagABInv);
}

// Rows [from, to) of the first `kActive` lanes, side by side; with `kInterleaved` the lanes are the first
// lane's rows taken in turn (lane l's row i is its row kActive * i + l).
template <SweepLanes::Kind kKind, bool kUnitFactors, Tracking kTracking, bool kAllJoints, int kActive,
          bool kInterleaved = false>
__attribute__((always_inline)) inline void SweepSpan(const SweepRow* const* rows, int from, int to,
                                                     const Sweeping& s, Worst& worst) {
  auto row = [rows](int l, int i) -> const SweepRow& {
    return kInterleaved ? rows[0][kActive * i + l] : rows[l][i];
  };
  int i = from;
  if constexpr (kTracking == Tracking::kSettle) {
    for (; i < to && worst.open; ++i) {
#pragma GCC unroll 4
      for (int l = 0; l < kActive; ++l)
        Visit<kKind, kUnitFactors, Tracking::kSettle, kAllJoints>(row(l, i), s, worst);
    }
  }
  constexpr Tracking kRest = kTracking == Tracking::kSettle ? Tracking::kClosed : kTracking;
  for (; i < to; ++i) {
#pragma GCC unroll 4
    for (int l = 0; l < kActive; ++l) Visit<kKind, kUnitFactors, kRest, kAllJoints>(row(l, i), s, worst);
  }
}

// One kind of row: four lanes side by side while the shortest lasts, then three, two and the longest alone.
// A single lane goes four rows at a time, in its order: the loop's own work is then shared by four rows
// as well.
template <SweepLanes::Kind kKind, bool kUnitFactors, Tracking kTracking, bool kAllJoints = false>
__attribute__((always_inline)) inline void SweepKind(const SweepLanes& lanes, const Sweeping& s,
                                                     Worst& worst) {
  static_assert(SweepLanes::kCount == 4);
  const SweepLanes::Lane* l = lanes.lanes[kKind];
  if (l[1].count == 0) {
    const SweepRow* const one = l[0].rows;
    const int whole = l[0].count / SweepLanes::kCount;
    SweepSpan<kKind, kUnitFactors, kTracking, kAllJoints, 4, true>(&one, 0, whole, s, worst);
    SweepSpan<kKind, kUnitFactors, kTracking, kAllJoints, 1>(&one, whole * SweepLanes::kCount, l[0].count, s,
                                                             worst);
    return;
  }
  const SweepRow* const rows[SweepLanes::kCount] = {l[0].rows, l[1].rows, l[2].rows, l[3].rows};
  SweepSpan<kKind, kUnitFactors, kTracking, kAllJoints, 4>(rows, 0, l[3].count, s, worst);
  SweepSpan<kKind, kUnitFactors, kTracking, kAllJoints, 3>(rows, l[3].count, l[2].count, s, worst);
  SweepSpan<kKind, kUnitFactors, kTracking, kAllJoints, 2>(rows, l[2].count, l[1].count, s, worst);
  SweepSpan<kKind, kUnitFactors, kTracking, kAllJoints, 1>(rows, l[1].count, l[0].count, s, worst);
}

template <bool kUnitFactors, Tracking kTracking>
__attribute__((always_inline)) inline btScalar SweepAll(const SweepLanes& lanes, int iteration,
                                                        bool contactsToo) {
  const Sweeping s{lanes.bodies, lanes.factors, iteration};
  Worst worst;
  if (iteration < lanes.jointIterations)
    SweepKind<SweepLanes::kJoint, kUnitFactors, kTracking, true>(lanes, s, worst);
  else
    SweepKind<SweepLanes::kJoint, kUnitFactors, kTracking>(lanes, s, worst);
  if (contactsToo) {
    SweepKind<SweepLanes::kContact, kUnitFactors, kTracking>(lanes, s, worst);
    SweepKind<SweepLanes::kFriction, kUnitFactors, kTracking>(lanes, s, worst);
  }
  return worst.open ? worst.squared : std::numeric_limits<btScalar>::infinity();
}

__attribute__((target_clones("avx2", "default"))) btScalar SweepInterleaved(SweepLanes& lanes, int iteration,
                                                                            bool contactsToo,
                                                                            btScalar threshold) {
  if (threshold == 0 && !lanes.exactResidual)
    return lanes.factors ? SweepAll<false, Tracking::kSettle>(lanes, iteration, contactsToo)
                         : SweepAll<true, Tracking::kSettle>(lanes, iteration, contactsToo);
  return lanes.factors ? SweepAll<false, Tracking::kExact>(lanes, iteration, contactsToo)
                       : SweepAll<true, Tracking::kExact>(lanes, iteration, contactsToo);
}

}  // namespace

btSingleConstraintRowSolver SimdRows::Generic() {
  return &SolveGeneric;
}

btSingleConstraintRowSolver SimdRows::LowerLimit() {
  return &SolveLowerLimit;
}

LaneSweep SimdRows::Sweep() {
  return &SweepInterleaved;
}

const char* SimdRows::InstructionSet() {
  return __builtin_cpu_supports("avx2") ? "avx2" : "sse2";
}

#else

btSingleConstraintRowSolver SimdRows::Generic() {
  return nullptr;
}

btSingleConstraintRowSolver SimdRows::LowerLimit() {
  return nullptr;
}

LaneSweep SimdRows::Sweep() {
  return nullptr;
}

const char* SimdRows::InstructionSet() {
  return "none";
}

#endif

}  // namespace engine
