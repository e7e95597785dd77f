#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine {

// A row of the solver's pools as a sweep visits it, with its bodies.
struct SweepRow {
  btSolverConstraint* row;
  btSolverBody* a;
  btSolverBody* b;
};

// One iteration of the solver over lanes of rows, the lanes interleaved so that the CPU works on rows of
// several islands at once instead of waiting on each row's result for the next. A lane holds rows whose
// bodies no other lane's rows move (whole islands: static and kinematic bodies take no impulse), each
// island's rows in the order of Bullet's pools. The sweep solves every lane's joint rows, then their
// contacts and then their friction, which is the order Bullet's iteration solves each island's rows in, so
// that every body ends as Bullet's iteration leaves it. Joint rows are solved while `iteration` is below
// their m_overrideNumSolverIterations, contacts and friction only with `contactsToo`; friction holds up to
// its coefficient times its contact's normal impulse (`contacts`[m_frictionIndex]). Returns the worst
// squared residual, as Bullet's iteration does.
struct SweepLanes {
  static constexpr int kCount = 4;
  enum Kind { kJoint, kContact, kFriction, kKinds };
  struct Lane {
    const SweepRow* rows = nullptr;
    int count = 0;
  };
  Lane lanes[kKinds][kCount];  // per kind of row, the longest first
};
using LaneSweep = btScalar (*)(const SweepLanes& lanes, const btSolverConstraint* contacts, int iteration,
                               bool contactsToo);

// Row functions for the sequential-impulse solver's hooks: the update of Bullet's own scalar rows (drive,
// joint and contact rows alike), done in four-wide vector arithmetic with the same rounding. Each is built
// for SSE2, which every x86-64 CPU has, and for AVX2, and the loader picks the one the CPU runs best.
// Elsewhere they are null and the solver keeps its own rows.
struct SimdRows {
  // Clamped to the row's lower and upper limits (joint and drive rows, friction).
  static btSingleConstraintRowSolver Generic();
  // Clamped below only (contacts).
  static btSingleConstraintRowSolver LowerLimit();
  // The sweep over lanes of rows above.
  static LaneSweep Sweep();
  // "avx2", "sse2" or "none": what the running CPU gets.
  static const char* InstructionSet();
};

}  // namespace engine
