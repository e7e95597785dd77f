#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine {

// Row functions for the sequential-impulse solver's hooks: the update of Bullet's own scalar rows (drive,
// joint and contact rows alike), done in four-wide vector arithmetic with the same rounding. Each is built
// for SSE2, which every x86-64 CPU has, and for AVX2, and the loader picks the one the CPU runs best.
// Elsewhere they are null and the solver keeps its own rows.
struct SimdRows {
  // Clamped to the row's lower and upper limits (joint and drive rows, friction).
  static btSingleConstraintRowSolver Generic();
  // Clamped below only (contacts).
  static btSingleConstraintRowSolver LowerLimit();
  // "avx2", "sse2" or "none": what the running CPU gets.
  static const char* InstructionSet();
};

}  // namespace engine
