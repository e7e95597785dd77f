#pragma once

#include "engine/core/Component.h"

namespace engine {

// Makes the colliders of this object's rigid body obstacles for ropes. Static colliders are always
// obstacles; a collider that moves with a rigid body is one only when its object (or the body's object)
// carries a RopeCollider, and then contacts push the body back as well. Removing it lets ropes pass
// through the body, as a rope hanging from a body part must not fight that part.
class RopeCollider : public Component {};

}  // namespace engine
