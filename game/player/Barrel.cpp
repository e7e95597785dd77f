#include "game/player/Barrel.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/flow/GameManager.h"

namespace game {

void Barrel::Start() {
  _collider = GetGameObject().GetComponent<engine::Collider>();
  if (onStartTest) StartRoutine(StartTest());
}

engine::Routine Barrel::StartTest() {
  co_await engine::WaitForSeconds(kStartTestDelay);
  Hit();
}

void Barrel::Hit() {
  // A blast may hold a barrel that a chain has set off already.
  if (exploded_) return;
  exploded_ = true;
  // Switched off first so that neither this chain nor a later query finds this barrel again.
  if (engine::Collider* own = _collider ? _collider.Get() : GetGameObject().GetComponent<engine::Collider>())
    own->SetEnabled(false);
  const engine::Vec3 center = GetTransform().Position();
  std::vector<engine::Handle<Barrel>> chain;
  for (engine::Collider* collider : engine::Physics::OverlapSphere(center, kChainRadius))
    if (collider->GetGameObject().CompareTag(Burrel))
      if (auto* barrel = collider->GetGameObject().GetComponent<Barrel>(); barrel && barrel != this)
        chain.emplace_back(barrel);
  for (const auto& handle : chain)
    if (Barrel* barrel = handle.Get()) barrel->Hit();
  if (GameManager* game = GameManager::instance)
    game->BarrelEXP(GameManager::ObjectRef(&GetGameObject()), pro);
  if (engine::GameObject* debris = destractiveBurrel.Get()) debris->SetActive(true);
  engine::Destroy(&GetGameObject());
}

}  // namespace game
