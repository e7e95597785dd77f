#pragma once

#include "engine/core/Engine.h"

namespace game {

class BindingPool;
class ObjectPooler;

// The templates of the effect pools, by pool id: 0 the rope projectile, 1 the hit sparks, 2 and 3 the
// barrel explosions, 4 the skeleton's bone dust, 5 to 7 the emotes, 8 to 11 the head-shot bursts, 12 the
// special-power blast, 13 the super-power impact, 14 the tie-up puff. Every effect is a one-shot particle
// effect that deactivates itself when its particles are gone, which hands it back to its pool.
class PooledEffects {
 public:
  // The template builder of pool `poolId` (std::out_of_range outside 0..14).
  static engine::Prefab Template(int poolId);
  // The rope bindings: 0 to 5 are the projectile's (head, body, limb, boss head, boss root, boss limb),
  // kTieUpBinding the one an enemy is tied up with when it goes down (std::out_of_range otherwise).
  static constexpr int kTieUpBinding = 6;
  static constexpr int kBindingCount = 7;
  static engine::Prefab BindingTemplate(int index);
  // Copies of each binding a level starts with, by template index, for `enemies` enemies of which
  // `bosses` are bosses: a few per enemy for the hits it takes and the tie-up's four, up to a bound.
  static int BindingAmount(int index, int enemies, int bosses);
  // The "BindingPool" object holding every binding template and its amount for such a level.
  static BindingPool* BuildBindingPool(int enemies, int bosses);
  // How many copies each pool starts with.
  static int Amount(int poolId);
  // The "ObjectPooler" object with one parent object per pool and every pool's template and amount.
  static ObjectPooler* Build();
};

}  // namespace game
