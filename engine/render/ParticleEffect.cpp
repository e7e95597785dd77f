/*
 * Looks the particle systems up again on every LateUpdate; finding none counts as finished,
 * because none_of holds for an empty range.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void ParticleEffect::LateUpdate() {
  GetGameObject().GetComponentsInChildren(systems_);
  if (std::none_of(systems_.begin(), systems_.end(), [](ParticleSystem* s) { return s->IsAlive(); }))
    GetGameObject().SetActive(false);
}

}  // namespace engine
