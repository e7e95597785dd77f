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
  engine::Layers::IgnoreLayerCollision(kProjectile, kProjectile);
}

}  // namespace game
