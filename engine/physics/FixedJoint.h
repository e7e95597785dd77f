#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Holds the body where it is relative to its connected body (or the world).
class FixedJoint : public Joint {
 protected:
  void Configure(JointSettings& settings) const override;
};

}  // namespace engine
