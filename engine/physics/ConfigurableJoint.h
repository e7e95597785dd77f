#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A joint whose six degrees of freedom are each locked, limited or free, with angular drives.
// Angles are in degrees. Twist is the rotation about the joint's x axis, swing about its y and z axes.
// The target rotation `q` pulls the body's rotation relative to its connected body (or the world) towards
// R0 · q⁻¹, R0 being that relative rotation when the joint was created.
class ConfigurableJoint : public Joint {
 public:
  JointMotion XMotion() const { return linear_[0]; }
  JointMotion YMotion() const { return linear_[1]; }
  JointMotion ZMotion() const { return linear_[2]; }
  void SetXMotion(JointMotion m) { SetLinear(0, m); }
  void SetYMotion(JointMotion m) { SetLinear(1, m); }
  void SetZMotion(JointMotion m) { SetLinear(2, m); }
  JointMotion AngularXMotion() const { return angular_[0]; }
  JointMotion AngularYMotion() const { return angular_[1]; }
  JointMotion AngularZMotion() const { return angular_[2]; }
  void SetAngularXMotion(JointMotion m) { SetAngular(0, m); }
  void SetAngularYMotion(JointMotion m) { SetAngular(1, m); }
  void SetAngularZMotion(JointMotion m) { SetAngular(2, m); }

  // Distance the anchor may move from the connected anchor along each limited axis.
  float LinearLimit() const { return linearLimit_; }
  void SetLinearLimit(float limit);
  float LowAngularXLimit() const { return lowTwist_; }
  float HighAngularXLimit() const { return highTwist_; }
  // Refused with a message unless -180 <= low <= high <= 180.
  void SetAngularXLimits(float low, float high);
  float AngularYLimit() const { return swingY_; }
  float AngularZLimit() const { return swingZ_; }
  // Refused with a message outside 0..180.
  void SetAngularYLimit(float limit);
  void SetAngularZLimit(float limit);

  const JointDrive& AngularXDrive() const { return twistDrive_; }
  const JointDrive& AngularYZDrive() const { return swingDrive_; }
  // Refused with a message for negative or NaN values. Setting a drive wakes the bodies.
  void SetAngularXDrive(const JointDrive& drive);
  void SetAngularYZDrive(const JointDrive& drive);
  Quat TargetRotation() const { return target_; }
  // Wakes the bodies.
  void SetTargetRotation(Quat target);

 protected:
  void Configure(JointSettings& settings) const override;

 private:
  void SetLinear(int axis, JointMotion m);
  void SetAngular(int axis, JointMotion m);
  static bool ValidDrive(const JointDrive& drive);

  JointMotion linear_[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
  JointMotion angular_[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
  float linearLimit_ = 0;
  float lowTwist_ = 0, highTwist_ = 0, swingY_ = 0, swingZ_ = 0;
  JointDrive twistDrive_;
  JointDrive swingDrive_;
  Quat target_;
};

}  // namespace engine
