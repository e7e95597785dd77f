#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine {

// A row of the solver's pools as a sweep visits it, with its bodies' places among the sweep's own copy of
// their velocities (SweepBody), as byte offsets into SweepLanes::bodies (an index would cost a
// multiplication per body). A side on a body that takes no impulse (no rigid body: the static world)
// reads that body's velocities, which nothing changes, and writes to a slot of its lane that nothing reads.
struct alignas(16) SweepRow {
  // The row's normals times their bodies' inverse masses, lane by lane, as each of Bullet's row updates
  // works them out again.
  btVector3 linearA, linearB;
  btSolverConstraint* row;
  int readA, writeA, readB, writeB;
  const btSolverConstraint* contact;  // a friction row's contact (its m_frictionIndex), else null
};

// A solver body's delta velocities as the sweep updates them, and its inverse mass.
struct alignas(16) SweepBody {
  btVector3 linear, angular, invMass;
};

// A body's linear and angular factors, for a step in which some body has factors other than 1.
struct alignas(16) SweepFactors {
  btVector3 linear, angular;
};

// One iteration of the solver over lanes of rows, the lanes interleaved so that the CPU works on rows of
// several islands at once instead of waiting on each row's result for the next. A lane holds rows whose
// bodies no other lane's rows move (whole islands: static and kinematic bodies take no impulse), each
// body's rows in the order of Bullet's pools; a single lane ordered by level (IslandLanes) has
// independent rows side by side already. The sweep solves every lane's joint rows, then their
// contacts and then their friction, which is the order Bullet's iteration solves each island's rows in, so
// that every body ends as Bullet's iteration leaves it. Joint rows are solved while `iteration` is below
// their m_overrideNumSolverIterations, contacts and friction only with `contactsToo`; friction holds up to
// its coefficient times its contact's normal impulse.
//
// Bullet stops iterating once the worst squared residual is at most its threshold (btContactSolverInfo's
// m_leastSquaresResidualThreshold). With a threshold of 0 only whether some row's residual squares to more
// than 0 counts, so once a row's impulse change is plainly large for its row, the sweep returns infinity
// without working out the other rows' residuals; otherwise it returns the worst squared residual as
// Bullet's iteration does. Either way the return value is at most `threshold` exactly when Bullet's is.
struct SweepLanes {
  static constexpr int kCount = 4;
  enum Kind { kJoint, kContact, kFriction, kKinds };
  struct Lane {
    const SweepRow* rows = nullptr;
    int count = 0;
  };
  Lane lanes[kKinds][kCount];  // per kind of row, the longest first
  SweepBody* bodies = nullptr;
  const SweepFactors* factors = nullptr;  // per body, or null when every factor is 1
  int jointIterations = 0;                // the fewest iterations any joint row is solved for
  // Some row has an inverse effective mass of 0, whose residual (0 / 0 in Bullet) may be NaN: every
  // residual is then worked out as Bullet does.
  bool exactResidual = false;
};
using LaneSweep = btScalar (*)(SweepLanes& lanes, int iteration, bool contactsToo, btScalar threshold);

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
