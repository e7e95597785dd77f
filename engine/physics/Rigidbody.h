#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace engine {

class BodyRecord;

// How a force-like vector is applied: a force or an acceleration acts over the step, an impulse or a
// velocity change at once; acceleration and velocity change ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A body moved by the physics step. Its colliders are the colliders on its object and on descendants that
// have no nearer rigid body. Angular velocities are in radians per second; everything else follows the
// engine's units. The body joins the world while its object is active and the component is enabled.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return mass_; }
  // Refused with a message for a mass that is not positive and finite.
  void SetMass(float mass);
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  float MaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);
  Vec3 WorldCenterOfMass() const;
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  // The body's pose as the physics sees it (the object's pose after the last step or move).
  Vec3 Position() const;
  Quat Rotation() const;
  // Moves the body during the next step: a kinematic body follows (and pushes what it meets), a dynamic
  // body is driven there through the solver.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  // Below this linear speed (m/s) and angular speed (rad/s) for two seconds the body sleeps; 0 keeps it
  // awake.
  float SleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float speed);
  // Continuous collision for fast, small bodies: a step that would carry the body further than about
  // half its size is swept, and the body stops where it first touches instead of passing through.
  bool ContinuousCollision() const { return continuous_; }
  void SetContinuousCollision(bool on);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // A push away from `center`, falling off linearly to nothing at `radius` (0: no fall-off). The upward
  // modifier lowers the apparent centre by that much, so that the push also lifts.
  void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The body's physics state is its record's (BodyRecord.h); the physics layer finds it only through
  // BodyRecord::Of.
  friend class BodyRecord;

  btRigidBody& Body() const;

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7;
  float sleepThreshold_ = 0.1f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool continuous_ = false;
  std::unique_ptr<BodyRecord> record_;
};

}  // namespace engine
