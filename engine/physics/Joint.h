#pragma once

#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/JointRecord.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct JointSettings;

// How a joint treats one degree of freedom.
enum class JointMotion { Locked, Limited, Free };

// An angular spring towards the joint's target: torque = spring × angle error − damper × relative angular
// speed, capped by the maximum force.
struct JointDrive {
  float positionSpring = 0;
  float positionDamper = 0;
  float maximumForce = std::numeric_limits<float>::infinity();
};

// Ties the rigid body on this object to a connected body, or to the world when there is none. The joint
// frame is the body's own frame when the joint is created (the first step after it is enabled). A joint
// can be added and removed at run time; while it exists its two bodies do not collide unless collision is
// enabled.
class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  Rigidbody* ConnectedBody() const { return connected_.Get(); }
  // Connecting to another body (or to the world with null) makes a new joint frame.
  void SetConnectedBody(Rigidbody* body);
  // The anchor in this object's frame.
  Vec3 Anchor() const { return anchor_; }
  void SetAnchor(Vec3 anchor);
  // The anchor in the connected body's frame, or in the world without one.
  Vec3 ConnectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec3 anchor);
  // When on, the connected anchor is placed where the anchor is when the joint is created.
  bool AutoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  bool EnableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  // The joint exists in the simulation (both its bodies are in the world).
  bool IsConnected() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Fills the motions, limits and drives; the frames are set by the base.
  virtual void Configure(JointSettings& settings) const = 0;
  // Subclasses call this when a setting changes.
  void SettingsChanged();

 private:
  // The record holds the constraint; it asks the joint to connect and to apply changed settings.
  friend class JointRecord;

  bool TryConnect();
  void Disconnect();
  void Reframe();

  JointRecord record_{*this};
  Handle<Rigidbody> connected_;
  bool hasConnectedBody_ = false;  // a connected body was given (and may since have gone)
  bool framed_ = false;            // the joint frame has been captured
  bool reportedNoBody_ = false;
  Quat frameRotation_;  // this body's rotation relative to the connected frame at creation
  Vec3 anchor_;
  Vec3 connectedAnchor_;
  bool autoConnectedAnchor_ = true;
  bool enableCollision_ = false;
};

}  // namespace engine
