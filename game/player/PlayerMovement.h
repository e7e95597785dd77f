#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace game {

class Enemy;

// The player's walk along the route: from waypoint to waypoint at a constant speed, stopping at every
// waypoint whose floor still holds living enemies and turning to the nearest living enemy while it stands;
// reaching the route's second-to-last waypoint wins the level. At play start it builds the enemy list,
// hands GameManager the enemy total and every enemy the player as its target. It also keeps the walking
// sound audible only while the player walks on ground.
class PlayerMovement : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  static constexpr const char* BoxTag = "Box";
  static constexpr float kMoveSpeed = 16;
  static constexpr float kIgnoreDistance = 30;
  // How close to a waypoint counts as reaching it.
  static constexpr float kReachDistance = 0.1f;
  static constexpr float kSetOffDelay = 0.3f;
  static constexpr float kGroundRayLength = 5;
  static constexpr float kGroundCheckStart = 1;
  static constexpr float kGroundCheckPeriod = 0.1f;

  ObjectRef wayPointParent;
  std::vector<ObjectRef> waypoints;
  int len = 0;
  int i = 0;
  bool move = false;
  float MoveSpeed = 0;
  bool look = true;
  float rotSpeed = 5;
  ObjectRef _enemyParent;
  std::vector<engine::Handle<Enemy>> _enemys;
  std::vector<ObjectRef> _enemyBody;
  int enemyLen = 0;
  ObjectRef _enemyTarget;
  float _ignoreDistance = 0;
  float _minDis = 0, _distance = 0;
  engine::Vec3 dir;
  engine::Quat rot;
  bool Finish = false;
  int groundLayer = 0;  // layer mask
  engine::Handle<engine::AudioSource> audioSource;

  void Start() override { Init(); }
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void Init();
  void SetEnemyTargets();
  void DisEnemys();
  void MoveOn();
  void CheckAutoRun(int posIndex);
  void ToggleEnemy(bool status);
  void IsGrounded();
  engine::Routine DelayedMoveOn(float delay);

 private:
  void MovementStep();
  void ReachPoint();
  void LookingStep();
  void TurnToWaypointAhead();
  void SearchTarget();
  void TurnToTarget(const engine::GameObject& target);
  void TurnTowards(engine::Vec3 direction);

  int _winLen = 0;
};

}  // namespace game
