#pragma once

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/physics/Joint.h"

namespace engine {

// What a joint asks of its constraint. Angles are in radians, frames relative to each body's centre of mass
// (frame B in the world when the joint is tied to the world).
struct JointSettings {
  btTransform frameA = btTransform::getIdentity();
  btTransform frameB = btTransform::getIdentity();
  JointMotion linear[3] = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
  JointMotion angular[3] = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
  float linearLimit = 0;
  float lowTwist = 0, highTwist = 0, swingY = 0, swingZ = 0;
  JointDrive twistDrive{0, 0, 0};
  JointDrive swingDrive{0, 0, 0};
  // The wanted rotation of frame A relative to frame B.
  btQuaternion target = btQuaternion::getIdentity();
  // The fastest the drives turn body A (its maximum angular speed): a drive asking the solver for more would
  // push through contacts with the full speed, which the cap then takes back from the rotation only.
  float driveSpeedLimit = SIMD_INFINITY;
};

// The joint as a Bullet constraint. Locked and limited axes are rigid rows; each angular drive is a soft
// row per joint axis, pulling frame A towards frame B × target with an implicit spring: for step h, spring k
// and damper c, d = h·k + c, the row asks for the velocity (h·k/d)/h × error with softness γ = 1/(h·d).
// Bullet applies softness in a way that diverges for soft rows on heavy bodies, so SoftRowSolver writes our
// rows itself, soft rows with the exact soft update; it reads them through Plan() and Values(). Through
// getInfo1/getInfo2 (Bullet's conversion) the soft rows come out rigid, with no softness.
class JointConstraint : public btTypedConstraint {
 public:
  static constexpr int kUserType = 0x4b4a;  // marks our constraints among Bullet's
  static constexpr int kMostRows = 15;      // the most rows a joint has in a step

  // The step's numbers every row uses, from the solver's frame rate and error reduction.
  struct StepTerms {
    StepTerms(btScalar framesPerSecond, btScalar erp)
        : fps(framesPerSecond), h(1 / framesPerSecond), stiff(erp * framesPerSecond) {}
    btScalar fps, h, stiff;
  };
  // One row as getInfo2 writes it.
  struct RowValues {
    bool angular;
    btVector3 linearA, linearB;  // zero on an angular row
    btVector3 angularA, angularB;
    btScalar error;  // the velocity the row asks for
    btScalar lower, upper;
    bool soft;
    btScalar softness;  // on a soft row
  };

  JointConstraint(btRigidBody& a, btRigidBody& b, const JointSettings& settings);
  JointConstraint(btRigidBody& a, const JointSettings& settings);

  void SetSettings(const JointSettings& settings) { settings_ = settings; }
  const JointSettings& Settings() const { return settings_; }

  // Works out this step's rows from the bodies' poses (what getInfo1 does) and returns how many there are.
  int Plan();
  RowValues Values(int row, const StepTerms& step) const;

  // Warm starting: the impulse a row of this step ended with in the last step (0 if it did not exist then),
  // and where the solver records this step's, after ForgetImpulses.
  btScalar LastImpulse(int row) const { return impulses_[rows_[row].slot]; }
  void ForgetImpulses() { impulses_.fill(0); }
  void StoreImpulse(int row, btScalar impulse) { impulses_[rows_[row].slot] = impulse; }

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  enum class Kind : std::uint8_t { Rigid, LowerLimit, UpperLimit, Soft };
  // Rows keep their identity from step to step through a slot: linear, angular and drive rows by axis,
  // lower and upper limits apart.
  enum Slot { kLinear = 0, kLinearUpper = 3, kAngular = 6, kAngularUpper = 9, kDrive = 12, kSlotCount = 15 };
  // Small, as the solver reads every joint's rows at every step: the axis is one of axes_, a soft row's
  // drive the twist drive on axis 0 and the swing drive on the others.
  struct Row {
    std::uint8_t slot;
    std::uint8_t axis;
    bool angular;
    Kind kind;
    btScalar error;  // the position error the row removes, along the axis
  };

  void AddLimitRows(int axis, bool angular, btScalar value, btScalar low, btScalar high);
  // Room for every row a joint can have, so that a joint made in play takes no heap memory.
  void AddRow(int slot, int axis, bool angular, Kind kind, btScalar error) {
    rows_[static_cast<size_t>(rowCount_++)] = {static_cast<std::uint8_t>(slot),
                                               static_cast<std::uint8_t>(axis), angular, kind, error};
  }

  // What the rows are built of, first and together, as the solver reads them in every step.
  btVector3 axes_[3];      // frame B's, in the world
  btVector3 relA_, relB_;  // anchors relative to the centres of mass, in the world
  static_assert(kSlotCount == kMostRows);
  std::array<Row, kSlotCount> rows_;
  int rowCount_ = 0;
  std::array<btScalar, kSlotCount> impulses_{};
  JointSettings settings_;
};

// Inline: the solver asks for every row of every joint at every step.
inline JointConstraint::RowValues JointConstraint::Values(int j, const StepTerms& step) const {
  const Row& row = rows_[static_cast<size_t>(j)];
  const btVector3& axis = axes_[row.axis];
  RowValues v;
  v.angular = row.angular;
  if (row.angular) {
    v.linearA = v.linearB = btVector3(0, 0, 0);
    v.angularA = axis;
    v.angularB = -axis;
  } else {
    v.linearA = axis;
    v.linearB = -axis;
    v.angularA = relA_.cross(axis);
    v.angularB = -relB_.cross(axis);
  }
  v.soft = false;
  v.softness = 0;
  switch (row.kind) {
    case Kind::Rigid:
      v.error = step.stiff * row.error;
      v.lower = -SIMD_INFINITY;
      v.upper = SIMD_INFINITY;
      break;
    case Kind::LowerLimit:
      v.error = row.error > 0 ? step.stiff * row.error : step.fps * row.error;
      v.lower = 0;
      v.upper = SIMD_INFINITY;
      break;
    case Kind::UpperLimit:
      v.error = row.error < 0 ? step.stiff * row.error : step.fps * row.error;
      v.lower = -SIMD_INFINITY;
      v.upper = 0;
      break;
    case Kind::Soft: {
      const JointDrive& drive = row.axis == 0 ? settings_.twistDrive : settings_.swingDrive;
      const btScalar k = drive.positionSpring, c = drive.positionDamper;
      const btScalar d = step.h * k + c;
      const btScalar speed = (step.h * k / d) * step.fps * row.error;
      const btScalar limit = settings_.driveSpeedLimit;
      v.error = std::clamp(speed, -limit, limit);
      const btScalar cap = std::isinf(drive.maximumForce) ? SIMD_INFINITY : drive.maximumForce * step.h;
      v.lower = -cap;
      v.upper = cap;
      v.soft = true;
      v.softness = 1 / (step.h * d);
      break;
    }
  }
  return v;
}

}  // namespace engine
