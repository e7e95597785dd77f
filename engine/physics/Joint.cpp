#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/JointConstraint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bt::ToBt;

namespace {

constexpr Log kLog("Joint");

void Forget(std::vector<Joint*>& joints, const Joint* joint) {
  std::erase(joints, joint);
}
}  // namespace

Joint::Joint() = default;

Joint::~Joint() = default;

void Joint::OnEnable() {
  PhysicsWorld::Current().AddJoint(*this);
}

void Joint::OnDisable() {
  if (world_) world_->RemoveJoint(*this);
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

void Joint::SettingsChanged() {
  if (!constraint_) return;
  JointSettings settings = constraint_->Settings();
  Configure(settings);
  settings.driveSpeedLimit = body_->MaxAngularVelocity();
  constraint_->SetSettings(settings);
  body_->WakeUp();
  if (connectedInUse_) connectedInUse_->WakeUp();
}

void Joint::Reframe() {
  // The joint frame is the body's own frame now: the relative rotation and, when automatic, the connected
  // anchor at the anchor's present place.
  const Transform& self = GetTransform();
  Rigidbody* other = connected_.Get();
  const Quat otherRotation = other ? other->GetTransform().Rotation() : Quat::Identity();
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
  if (!body->InWorld() || body->shapeDirty_) return false;
  Rigidbody* other = connected_.Get();
  if (hasConnectedBody_ && (!other || !other->InWorld() || other->shapeDirty_)) return false;
  if (other == body) {
    if (!reportedNoBody_)
      kLog.Warning("joint on \"%s\" is connected to its own body", GetGameObject().Name().c_str());
    reportedNoBody_ = true;
    return false;
  }
  if (!framed_) Reframe();

  JointSettings settings;
  Configure(settings);
  settings.driveSpeedLimit = body->MaxAngularVelocity();
  settings.frameA =
      btTransform(btQuaternion::getIdentity(),
                  ToBt(Vec3::Scale(anchor_, GetTransform().LossyScale()) - body->centerOfMass_));
  if (other)
    settings.frameB = btTransform(
        ToBt(frameRotation_),
        ToBt(Vec3::Scale(connectedAnchor_, other->GetTransform().LossyScale()) - other->centerOfMass_));
  else
    settings.frameB = btTransform(ToBt(frameRotation_), ToBt(connectedAnchor_));

  constraint_ = other ? std::make_unique<JointConstraint>(*body->body_, *other->body_, settings)
                      : std::make_unique<JointConstraint>(*body->body_, settings);
  btDiscreteDynamicsWorld& world = world_->World();
  world.addConstraint(constraint_.get(), !enableCollision_);
  if (!enableCollision_ && other && body->body_->getBroadphaseHandle())
    // Contacts found before the joint existed would linger; the pair is found afresh without them.
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body->body_->getBroadphaseHandle(),
                                                                          world.getDispatcher());
  body_ = body;
  connectedInUse_ = other;
  body->joints_.push_back(this);
  if (other) other->joints_.push_back(this);
  body->WakeUp();
  if (other) other->WakeUp();
  return true;
}

void Joint::Disconnect() {
  if (!constraint_) return;
  world_->World().removeConstraint(constraint_.get());
  constraint_.reset();
  Forget(body_->joints_, this);
  body_->WakeUp();
  if (connectedInUse_) {
    Forget(connectedInUse_->joints_, this);
    connectedInUse_->WakeUp();
  }
  body_ = connectedInUse_ = nullptr;
}

}  // namespace engine
