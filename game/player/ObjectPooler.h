#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace game {

// Pools of inactive copies of the projectile and of the short-lived effects, addressed by pool id. A copy
// is in use while it is active and free again once it deactivates itself; the pool never moves or
// activates a copy, its callers do.
class ObjectPooler : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  // Pool ids.
  static constexpr int kProjectile = 0;
  static constexpr int kHitEffect = 1;
  static constexpr int kBarrelExplosion = 2;
  static constexpr int kStrongBarrelExplosion = 3;
  static constexpr int kSkeletonEffect = 4;
  static constexpr int kHitEmote = 5;
  static constexpr int kRootEmote = 6;
  static constexpr int kWaterEmote = 7;
  static constexpr int kFirstHeadShotEffect = 8;
  static constexpr int kLastHeadShotEffect = 11;
  static constexpr int kSpecialPowerBlast = 12;
  static constexpr int kSuperPowerImpact = 13;
  static constexpr int kTieUpEffect = 14;
  static constexpr int kPoolCount = 15;
  // How many copies ResizePoolSize adds.
  static constexpr int kGrowth = 5;

  static ObjectPooler* instance;
  static ObjectPooler* Instance() { return instance; }

  // One entry per pool, in pool-id order.
  std::vector<ObjectRef> _parents;
  std::vector<engine::Prefab> objectTemplate;
  std::vector<int> amount;
  std::vector<std::vector<ObjectRef>> _objectsPools;

  void Awake() override;
  void Start() override { Init(); }

  void Init();
  // The first free copy of pool `id` among its first amount[id] copies, or null when all are in use.
  engine::GameObject* GetObject(int id) const;
  // Adds five inactive copies at the scene root to the end of pool `id`.
  void ResizePoolSize(int id);

 private:
  engine::GameObject* MakeCopy(int id) const;
};

}  // namespace game
