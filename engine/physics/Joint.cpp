/*
 * Keeps a joint's settings and turns them into a constraint between two bodies, or a body and the
 * world. Setters that change the frames or collision drop the constraint through Disconnect, while
 * SettingsChanged updates a live one in place. TryConnect builds it once the bodies are placed,
 * capturing the joint frame first if framed_ is false. The record holds the constraint and calls
 * back into TryConnect.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/JointConstraint.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bt::ToBt;

namespace {

constexpr Log kLog("Joint");
}  // namespace

Joint::Joint() = default;

Joint::~Joint() = default;

void Joint::OnEnable() {
  PhysicsWorld::Current().AddJoint(record_);
}

void Joint::OnDisable() {
  if (PhysicsWorld* world = record_.World()) world->RemoveJoint(record_);
}

bool Joint::IsConnected() const {
  return record_.Connected();
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connected_ = body;
  hasConnectedBody_ = body != nullptr;
  framed_ = false;
  Disconnect();
}

void Joint::SetAnchor(Vec3 anchor) {
  anchor_ = anchor;
  if (autoConnectedAnchor_) framed_ = false;
  Disconnect();
}

void Joint::SetConnectedAnchor(Vec3 anchor) {
  connectedAnchor_ = anchor;
  Disconnect();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  autoConnectedAnchor_ = on;
  Disconnect();
}

void Joint::SetEnableCollision(bool on) {
  enableCollision_ = on;
  Disconnect();
}

// Starts from the live settings so that the frames and drive speed limit survive Configure.
// Unconnected joints need nothing here, since TryConnect calls Configure itself.
void Joint::SettingsChanged() {
  if (!record_.Connected()) return;
  JointSettings settings = record_.Constraint()->Settings();
  Configure(settings);
  record_.Reconfigure(settings);
}

void Joint::Reframe() {
  // The joint frame is the body's own frame now: the relative rotation and, when automatic, the connected
  // anchor at the anchor's present place.
  const Transform& self = GetTransform();
  Rigidbody* other = connected_.Get();
  const Quat otherRotation = other ? other->GetTransform().Rotation() : Quat::Identity();
  // Undoes the other body's rotation, so that both joint frames coincide at capture and the
  // angular error starts at zero.
  frameRotation_ = otherRotation.Inverse() * self.Rotation();
  if (autoConnectedAnchor_) {
    const Vec3 anchorWorld = self.TransformPoint(anchor_);
    connectedAnchor_ = other ? other->GetTransform().InverseTransformPoint(anchorWorld) : anchorWorld;
  }
  framed_ = true;
}

bool Joint::TryConnect() {
  Rigidbody* body = GetGameObject().GetComponent<Rigidbody>();
  if (!body) {
    if (!reportedNoBody_)
      kLog.Warning("joint on \"%s\" needs a Rigidbody on the same object", GetGameObject().Name().c_str());
    reportedNoBody_ = true;
    return false;
  }
  BodyRecord& own = BodyRecord::Of(*body);
  if (!own.Placed()) return false;
  Rigidbody* other = connected_.Get();
  BodyRecord* otherRecord = other ? &BodyRecord::Of(*other) : nullptr;
  // A connected body that has since gone leaves hasConnectedBody_ set, so the joint waits instead
  // of tying itself to the world.
  if (hasConnectedBody_ && (!other || !otherRecord->Placed())) return false;
  if (other == body) {
    if (!reportedNoBody_)
      kLog.Warning("joint on \"%s\" is connected to its own body", GetGameObject().Name().c_str());
    reportedNoBody_ = true;
    return false;
  }
  // Reconnecting after a collision change keeps the captured frame, so bodies that have moved are
  // still pulled to their earlier relative pose.
  if (!framed_) Reframe();

  JointSettings settings;
  Configure(settings);
  settings.driveSpeedLimit = body->MaxAngularVelocity();
  // Bullet measures from the centre of mass: anchor x 1 at scale 2 with the centre at 0.5 gives
  // 1.5.
  settings.frameA = btTransform(btQuaternion::getIdentity(),
                                ToBt(Vec3::Scale(anchor_, GetTransform().LossyScale()) - own.CenterOfMass()));
  if (other)
    settings.frameB = btTransform(ToBt(frameRotation_),
                                  ToBt(Vec3::Scale(connectedAnchor_, other->GetTransform().LossyScale()) -
                                       otherRecord->CenterOfMass()));
  else
    settings.frameB = btTransform(ToBt(frameRotation_), ToBt(connectedAnchor_));

  record_.Connect(own, otherRecord, settings, enableCollision_);
  return true;
}

void Joint::Disconnect() {
  record_.Disconnect();
}

}  // namespace engine
