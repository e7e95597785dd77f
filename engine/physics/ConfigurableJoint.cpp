/*
 * Keeps a joint's motions, limits, drives and target in the units callers use, and copies them
 * into JointSettings when Configure is called. Each setter calls SettingsChanged after storing its
 * value; a refused value leaves the old one in place and signals nothing.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/JointConstraint.h"

namespace engine {

namespace {

constexpr Log kLog("ConfigurableJoint");

}  // namespace

void ConfigurableJoint::SetLinear(int axis, JointMotion m) {
  // The axis is an unchecked index; the public setters pass 0, 1 or 2.
  linear_[axis] = m;
  SettingsChanged();
}

void ConfigurableJoint::SetAngular(int axis, JointMotion m) {
  angular_[axis] = m;
  SettingsChanged();
}

void ConfigurableJoint::SetLinearLimit(float limit) {
  // NaN is refused here too, while infinity passes.
  if (!(limit >= 0)) return kLog.Refused(GetGameObject().Name(), "negative linear limit");
  linearLimit_ = limit;
  SettingsChanged();
}

void ConfigurableJoint::SetAngularXLimits(float low, float high) {
  // Both ends are taken or refused together, so low never exceeds high: 30 with -30 changes
  // neither.
  if (!(low >= -180 && low <= high && high <= 180))
    return kLog.Refused(GetGameObject().Name(), "twist limits outside -180 <= low <= high <= 180");
  lowTwist_ = low;
  highTwist_ = high;
  SettingsChanged();
}

void ConfigurableJoint::SetAngularYLimit(float limit) {
  if (!(limit >= 0 && limit <= 180))
    return kLog.Refused(GetGameObject().Name(), "swing Y limit outside 0..180");
  swingY_ = limit;
  SettingsChanged();
}

void ConfigurableJoint::SetAngularZLimit(float limit) {
  if (!(limit >= 0 && limit <= 180))
    return kLog.Refused(GetGameObject().Name(), "swing Z limit outside 0..180");
  swingZ_ = limit;
  SettingsChanged();
}

bool ConfigurableJoint::ValidDrive(const JointDrive& d) {
  // An infinite maximumForce is allowed, so only spring and damper must be finite. NaN already
  // fails the comparisons.
  return d.positionSpring >= 0 && d.positionDamper >= 0 && d.maximumForce >= 0 &&
         std::isfinite(d.positionSpring) && std::isfinite(d.positionDamper);
}

void ConfigurableJoint::SetAngularXDrive(const JointDrive& drive) {
  if (!ValidDrive(drive))
    return kLog.Refused(GetGameObject().Name(), "angular X drive with a negative or non-finite value");
  twistDrive_ = drive;
  SettingsChanged();
}

void ConfigurableJoint::SetAngularYZDrive(const JointDrive& drive) {
  if (!ValidDrive(drive))
    return kLog.Refused(GetGameObject().Name(), "angular YZ drive with a negative or non-finite value");
  swingDrive_ = drive;
  SettingsChanged();
}

void ConfigurableJoint::SetTargetRotation(Quat target) {
  // Stored as given and normalized only in Configure, so the getter returns the caller's own
  // value.
  target_ = target;
  SettingsChanged();
}

void ConfigurableJoint::Configure(JointSettings& s) const {
  for (int i = 0; i < 3; ++i) {
    s.linear[i] = linear_[i];
    s.angular[i] = angular_[i];
  }
  s.linearLimit = linearLimit_;
  // Angles turn from degrees to radians here, 90 becoming about 1.571; the linear limit above is a
  // distance and is copied unchanged.
  s.lowTwist = lowTwist_ * kDeg2Rad;
  s.highTwist = highTwist_ * kDeg2Rad;
  s.swingY = swingY_ * kDeg2Rad;
  s.swingZ = swingZ_ * kDeg2Rad;
  s.twistDrive = twistDrive_;
  s.swingDrive = swingDrive_;
  // The body is pulled towards R0 · q⁻¹: frame A relative to frame B (which carries R0) should be q⁻¹.
  s.target = bt::ToBt(target_.Normalized().Inverse());
}

}  // namespace engine
