#pragma once

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <array>
#include <span>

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
// Bullet applies softness in a way that diverges for soft rows on heavy bodies, so SoftRowSolver rewrites
// the soft rows to the exact soft update; it finds them through SoftRows().
class JointConstraint : public btTypedConstraint {
 public:
  static constexpr int kUserType = 0x4b4a;  // marks our constraints among Bullet's

  struct SoftRow {
    int row;
    btScalar softness;
  };

  JointConstraint(btRigidBody& a, btRigidBody& b, const JointSettings& settings);
  JointConstraint(btRigidBody& a, const JointSettings& settings);

  void SetSettings(const JointSettings& settings) { settings_ = settings; }
  const JointSettings& Settings() const { return settings_; }
  std::span<const SoftRow> SoftRows() const { return {softRows_.data(), static_cast<size_t>(softCount_)}; }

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
  enum class Kind { Rigid, LowerLimit, UpperLimit, Soft };
  // Rows keep their identity from step to step through a slot: linear, angular and drive rows by axis,
  // lower and upper limits apart.
  enum Slot { kLinear = 0, kLinearUpper = 3, kAngular = 6, kAngularUpper = 9, kDrive = 12, kSlotCount = 15 };
  struct Row {
    int slot;
    bool angular;
    btVector3 axis;  // world
    btScalar error;  // the position error the row removes, along the axis
    Kind kind;
    const JointDrive* drive;
  };

  void Plan();
  void AddLimitRows(int axisIndex, bool angular, const btVector3& axis, btScalar value, btScalar low,
                    btScalar high);

  JointSettings settings_;
  // Room for every row a joint can have, so that a joint made in play takes no heap memory.
  void AddRow(const Row& row) { rows_[static_cast<size_t>(rowCount_++)] = row; }
  std::array<Row, kSlotCount> rows_;
  int rowCount_ = 0;
  std::array<SoftRow, kSlotCount - kDrive> softRows_;
  int softCount_ = 0;
  btVector3 relA_, relB_;  // anchors relative to the centres of mass, in the world
  std::array<btScalar, kSlotCount> impulses_{};
};

}  // namespace engine
