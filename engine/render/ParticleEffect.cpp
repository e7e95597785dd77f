#include "engine/render/ParticleEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void ParticleEffect::LateUpdate() {
  auto systems = GetGameObject().GetComponentsInChildren<ParticleSystem>();
  if (std::none_of(systems.begin(), systems.end(), [](ParticleSystem* s) { return s->IsAlive(); }))
    GetGameObject().SetActive(false);
}

}  // namespace engine
