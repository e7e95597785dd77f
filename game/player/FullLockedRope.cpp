/*
 * Points up to kHeldAttachments attachments at the target, fewer if the rope has fewer, then
 * parents the rope to it; a null target changes nothing.
 */
#include "game/player/FullLockedRope.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/rope/ParticleAttachment.h"

namespace game {

void FullLockedRope::Attach(engine::GameObject* target) {
  if (!target) return;
  const std::vector<engine::ParticleAttachment*> attachments =
      GetGameObject().GetComponents<engine::ParticleAttachment>();
  for (size_t k = 0; k < attachments.size() && k < kHeldAttachments; ++k)
    attachments[k]->SetTarget(&target->GetTransform());
  GetTransform().SetParent(&target->GetTransform(), true);
}

}  // namespace game
