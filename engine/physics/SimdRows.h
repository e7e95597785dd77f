#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine {

// One pass of the solver's iteration over a whole pool of rows, in the pool's order, each row solved as
// SimdRows' row functions solve it; each takes and returns the worst squared residual so far, as Bullet's
// iteration keeps it. Calling the rows in a loop of our own saves Bullet's call through a hook per row.
struct RowSweeps {
  // Joint rows that still iterate at `iteration` (their m_overrideNumSolverIterations).
  btScalar (*joints)(btSolverBody* bodies, btSolverConstraint* rows, int count, int iteration,
                     btScalar worst);
  // Contact rows, clamped below only.
  btScalar (*contacts)(btSolverBody* bodies, btSolverConstraint* rows, int count, btScalar worst);
  // Friction rows, limited by the normal impulse of their contact in `contacts` (m_frictionIndex).
  btScalar (*friction)(btSolverBody* bodies, btSolverConstraint* rows, int count,
                       const btSolverConstraint* contacts, btScalar worst);
};

// Row functions for the sequential-impulse solver's hooks: the update of Bullet's own scalar rows (drive,
// joint and contact rows alike), done in four-wide vector arithmetic with the same rounding. Each is built
// for SSE2, which every x86-64 CPU has, and for AVX2, and the loader picks the one the CPU runs best.
// Elsewhere they are null and the solver keeps its own rows.
struct SimdRows {
  // Clamped to the row's lower and upper limits (joint and drive rows, friction).
  static btSingleConstraintRowSolver Generic();
  // Clamped below only (contacts).
  static btSingleConstraintRowSolver LowerLimit();
  // The sweeps over the rows above.
  static const RowSweeps* Sweeps();
  // "avx2", "sse2" or "none": what the running CPU gets.
  static const char* InstructionSet();
};

}  // namespace engine
