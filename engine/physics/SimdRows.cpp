#include "engine/physics/SimdRows.h"

#include <cstring>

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
inline btScalar UnclampedDelta(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  const V4 dots = Dots(Load(c.m_contactNormal1) * Load(a.internalGetDeltaLinearVelocity()),
                       Load(c.m_relpos1CrossNormal) * Load(a.internalGetDeltaAngularVelocity()),
                       Load(c.m_contactNormal2) * Load(b.internalGetDeltaLinearVelocity()),
                       Load(c.m_relpos2CrossNormal) * Load(b.internalGetDeltaAngularVelocity()));
  const btScalar velocityA = dots[0] + dots[1];
  const btScalar velocityB = dots[2] + dots[3];
  btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
  delta -= velocityA * c.m_jacDiagABInv;
  delta -= velocityB * c.m_jacDiagABInv;
  return delta;
}

inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, btScalar impulse) {
  if (!body.m_originalBody) return;
  Store(body.m_deltaLinearVelocity, Load(body.m_deltaLinearVelocity) + Load(normal) * Load(body.m_invMass) *
                                                                           impulse *
                                                                           Load(body.m_linearFactor));
  Store(body.m_deltaAngularVelocity,
        Load(body.m_deltaAngularVelocity) + Load(angular) * (impulse * Load(body.m_angularFactor)));
}

inline btScalar Finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, btScalar delta) {
  Apply(a, c.m_contactNormal1, c.m_angularComponentA, delta);
  Apply(b, c.m_contactNormal2, c.m_angularComponentB, delta);
  return static_cast<btScalar>(static_cast<double>(delta) * (1. / static_cast<double>(c.m_jacDiagABInv)));
}

// The rows themselves, inlined into the hook functions and into the sweeps below. A contact row has no
// upper limit, so its check is left out at compile time.
template <bool kUpperLimit>
__attribute__((always_inline)) inline btScalar RowClamped(btSolverBody& a, btSolverBody& b,
                                                          const btSolverConstraint& c) {
  const btScalar applied = c.m_appliedImpulse;
  btScalar delta = UnclampedDelta(a, b, c);
  const btScalar sum = applied + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - applied;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (kUpperLimit && sum > c.m_upperLimit) {
    delta = c.m_upperLimit - applied;
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  return Finish(a, b, c, delta);
}

__attribute__((always_inline)) inline btScalar RowGeneric(btSolverBody& a, btSolverBody& b,
                                                          const btSolverConstraint& c) {
  return RowClamped<true>(a, b, c);
}

__attribute__((always_inline)) inline btScalar RowLowerLimit(btSolverBody& a, btSolverBody& b,
                                                             const btSolverConstraint& c) {
  return RowClamped<false>(a, b, c);
}

__attribute__((target_clones("avx2", "default"))) btScalar SolveGeneric(btSolverBody& a, btSolverBody& b,
                                                                        const btSolverConstraint& c) {
  return RowGeneric(a, b, c);
}

__attribute__((target_clones("avx2", "default"))) btScalar SolveLowerLimit(btSolverBody& a, btSolverBody& b,
                                                                           const btSolverConstraint& c) {
  return RowLowerLimit(a, b, c);
}

// The worst residual so far, kept as Bullet's iteration keeps it.
inline btScalar Worse(btScalar worst, btScalar residual) {
  return btMax(worst, residual * residual);
}

template <SweepLanes::Kind kKind>
__attribute__((always_inline)) inline btScalar Visit(const SweepRow& visit,
                                                     const btSolverConstraint* contacts, int iteration,
                                                     btScalar worst) {
  btSolverConstraint& c = *visit.row;
  if constexpr (kKind == SweepLanes::kJoint) {
    return iteration < c.m_overrideNumSolverIterations ? Worse(worst, RowGeneric(*visit.a, *visit.b, c))
                                                       : worst;
  } else if constexpr (kKind == SweepLanes::kContact) {
    return Worse(worst, RowLowerLimit(*visit.a, *visit.b, c));
  } else {
    // Friction holds up to its coefficient times its contact's normal impulse, and nothing without one.
    const btScalar normal = contacts[c.m_frictionIndex].m_appliedImpulse;
    if (!(normal > 0)) return worst;
    c.m_lowerLimit = -(c.m_friction * normal);
    c.m_upperLimit = c.m_friction * normal;
    return Worse(worst, RowGeneric(*visit.a, *visit.b, c));
  }
}

// Rows [from, to) of the first `kActive` lanes, side by side.
template <SweepLanes::Kind kKind, int kActive>
__attribute__((always_inline)) inline btScalar SweepSpan(const SweepRow* const* rows, int from, int to,
                                                         const btSolverConstraint* contacts, int iteration,
                                                         btScalar worst) {
  for (int i = from; i < to; ++i) {
#pragma GCC unroll 4
    for (int l = 0; l < kActive; ++l) worst = Visit<kKind>(rows[l][i], contacts, iteration, worst);
  }
  return worst;
}

// One kind of row: four lanes side by side while the shortest lasts, then three, two and the longest alone.
template <SweepLanes::Kind kKind>
__attribute__((always_inline)) inline btScalar SweepKind(const SweepLanes& lanes,
                                                         const btSolverConstraint* contacts, int iteration,
                                                         btScalar worst) {
  static_assert(SweepLanes::kCount == 4);
  const SweepLanes::Lane* l = lanes.lanes[kKind];
  // The lanes' starts in locals: the rows' stores (bytes copied into the bodies' vectors) could otherwise
  // be taken to change them, and each row would load its lane's start again.
  const SweepRow* const rows[SweepLanes::kCount] = {l[0].rows, l[1].rows, l[2].rows, l[3].rows};
  worst = SweepSpan<kKind, 4>(rows, 0, l[3].count, contacts, iteration, worst);
  worst = SweepSpan<kKind, 3>(rows, l[3].count, l[2].count, contacts, iteration, worst);
  worst = SweepSpan<kKind, 2>(rows, l[2].count, l[1].count, contacts, iteration, worst);
  return SweepSpan<kKind, 1>(rows, l[1].count, l[0].count, contacts, iteration, worst);
}

__attribute__((target_clones("avx2", "default"))) btScalar SweepInterleaved(
    const SweepLanes& lanes, const btSolverConstraint* contacts, int iteration, bool contactsToo) {
  btScalar worst = SweepKind<SweepLanes::kJoint>(lanes, contacts, iteration, 0);
  if (!contactsToo) return worst;
  worst = SweepKind<SweepLanes::kContact>(lanes, contacts, iteration, worst);
  return SweepKind<SweepLanes::kFriction>(lanes, contacts, iteration, worst);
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
