/*
 * Takes an object from the pool by id, places it `kHeight` above this one and only then activates
 * it, so it appears in place.
 */
#include "game/enemies/EmoteController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/ObjectPooler.h"

namespace game {

void EmoteController::DoEmote(int id) {
  const ObjectPooler* pool = ObjectPooler::Instance();
  engine::GameObject* emote = pool ? pool->GetObject(id) : nullptr;
  if (!emote) return;
  emote->GetTransform().SetPosition(GetTransform().Position() + engine::Vec3(0, kHeight, 0));
  emote->SetActive(true);
}

}  // namespace game
