/*
 * Locks all three linear and all three angular axes, leaving no relative movement free.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/JointConstraint.h"

namespace engine {

void FixedJoint::Configure(JointSettings& s) const {
  for (int i = 0; i < 3; ++i) {
    s.linear[i] = JointMotion::Locked;
    s.angular[i] = JointMotion::Locked;
  }
}

}  // namespace engine
