/*
 * Builds one body part's joint from its row in kParts. A negative index in the row marks the root,
 * which gets free rotation and no connected body; other parts get locked linear axes and limited
 * angles.
 */
#include "game/enemies/EnemyBody.h"

using engine::ConfigurableJoint;
using engine::JointMotion;
using engine::Vec3;

namespace game {

ConfigurableJoint* EnemyBody::AddJoint(engine::GameObject& object, int part, engine::Rigidbody* connected,
                                       Vec3 size, Vec3 center) {
  const PartInfo& info = kParts[static_cast<size_t>(part)];
  auto* joint = object.AddComponent<ConfigurableJoint>();
  if (info.connected < 0) {
    // The root hangs from nothing: free to move and turn, held upright and turned by its drive alone.
    joint->SetAngularXMotion(JointMotion::Free);
    joint->SetAngularYMotion(JointMotion::Free);
    joint->SetAngularZMotion(JointMotion::Free);
    return joint;
  }
  joint->SetConnectedBody(connected);
  const float top = size.y / 2;
  // The anchor is measured from the box's centre. A foot 0.1 high centred at z 0.05 is pinned at
  // (0, 0.05, -0.05), which brings the ankle back to z 0.
  joint->SetAnchor(IsFoot(part) ? Vec3(0, top, -center.z) : Vec3(0, top, 0));
  joint->SetXMotion(JointMotion::Locked);
  joint->SetYMotion(JointMotion::Locked);
  joint->SetZMotion(JointMotion::Locked);
  joint->SetAngularXMotion(JointMotion::Limited);
  joint->SetAngularYMotion(JointMotion::Limited);
  joint->SetAngularZMotion(JointMotion::Limited);
  joint->SetAngularXLimits(info.lowTwist, info.highTwist);
  joint->SetAngularYLimit(info.swing);
  joint->SetAngularZLimit(info.swing);
  return joint;
}

}  // namespace game
