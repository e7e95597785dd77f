#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace game {

class APRController;
class Enemy;

// The pursuit trigger on an enemy's top-level object: a second after the first frame the enemy faces the
// player and watches the range every 0.3 s; once the player is within `maxDistance` of the enemy's
// object it walks towards the player, yells and starts its fall and stuck checks. A stun switches the
// watch off and back on. With a `pursuitDelay` the player must have been within range that many seconds
// first, which gives a player new to the game time to fire (LEVEL 1).
class FollowPlayer : public engine::Component {
 public:
  static constexpr float kStartDelay = 1;
  static constexpr float kCheckPeriod = 0.3f;
  static constexpr float kBossYellStart = 3;
  static constexpr float kBossYellPeriod = 2.5f;

  float maxDistance = 0;
  float pursuitDelay = 0;
  bool follow = false;
  engine::Handle<engine::GameObject> player;
  engine::Handle<engine::GameObject> MyObject;
  engine::Handle<APRController> apr;
  engine::Handle<Enemy> enemy;
  bool firstTime = true;
  bool DIS_CHECKER = false;
  bool Init_CHECKER = true;
  bool ok = false;
  float inRangeFor = 0;  // seconds the watch has seen the player within range

  void Start() override;
  void OnEnable() override;

  void SetPlayer();
  engine::Routine CheckDistance();
  void Init();
  void ToggleCheckPlayerDistance(bool status);
  void BossYellingRepeat();

 private:
  engine::Routine FirstFrame();
  bool IsBoss() const;
};

}  // namespace game
