#include "game/GameLayers.h"

#include "engine/physics/Layers.h"

namespace game {

void GameLayers::Name() {
  engine::Layers::SetLayerName(kGround, "Ground");
  engine::Layers::SetLayerName(kShopStage, "ShopStage");
  engine::Layers::SetLayerName(kFinishEffect, "FinishEffect");
  engine::Layers::SetLayerName(kEnemy, "Enemy");
  engine::Layers::SetLayerName(kPlayer, "Player");
  engine::Layers::SetLayerName(kProjectile, "Projectile");
  engine::Layers::SetLayerName(kPlayerDetector, "PlayerDetector");
  engine::Layers::SetLayerName(kHeldWeapon, "HeldWeapon");
  engine::Layers::IgnoreLayerCollision(kProjectile, kProjectile);
  // Overlapping every part of its own body, a detector on a common layer would cost a contact test each
  // step for each part.
  for (int layer = 0; layer < engine::Layers::kCount; ++layer) {
    engine::Layers::IgnoreLayerCollision(kPlayerDetector, layer, layer != kPlayer);
    engine::Layers::IgnoreLayerCollision(kHeldWeapon, layer, layer != kProjectile);
  }
}

}  // namespace game
