#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyData.h"

namespace game {

class APRController;
class EmoteController;

// The damage model of an enemy, next to its APRController: hit points per region (head, body, each hand,
// each foot) lowered by rope hits, the reactions to them, and the death sequence (ragdoll, grey-out, the
// kill report a second later, removal seven seconds after that). It also runs the fall checks (water
// under the root, a head that stays put while pursuing) and the yells.
class Enemy : public engine::Component {
 public:
  static constexpr const char* HandR = EnemyBody::kRightArmTag;
  static constexpr const char* FootR = EnemyBody::kRightLegTag;
  static constexpr const char* APR_LowerRightArm = EnemyBody::Name(EnemyBody::kLowerRightArm);
  static constexpr const char* APR_RightHand = EnemyBody::Name(EnemyBody::kRightHand);
  static constexpr const char* APR_LowerLeftArm = EnemyBody::Name(EnemyBody::kLowerLeftArm);
  static constexpr const char* APR_LeftHand = EnemyBody::Name(EnemyBody::kLeftHand);
  static constexpr const char* APR_LowerRightLeg = EnemyBody::Name(EnemyBody::kLowerRightLeg);
  static constexpr const char* APR_RightFoot = EnemyBody::Name(EnemyBody::kRightFoot);
  static constexpr const char* APR_LowerLeftLeg = EnemyBody::Name(EnemyBody::kLowerLeftLeg);
  static constexpr const char* APR_LeftFoot = EnemyBody::Name(EnemyBody::kLeftFoot);
  static constexpr const char* WATER = "Water";

  // Timings of the start-up, the death sequence and the checks, in seconds.
  static constexpr float kRegisterDelay = 0.1f;
  static constexpr float kRangeDelay = 1.5f;
  static constexpr float kRangeMargin = 5;
  static constexpr float kReportDelay = 1;
  static constexpr float kRemoveDelay = 7;
  static constexpr float kBounceStart = 0.5f;
  static constexpr float kBouncePeriod = 1.5f;
  static constexpr float kBounceImpulse = 50;
  static constexpr float kHoldTime = 1;
  static constexpr float kFallCheckStart = 1;
  static constexpr float kFallCheckPeriod = 0.1f;
  static constexpr float kFallProbeLength = 1000;
  static constexpr int kWaterChecks = 10;
  static constexpr float kStuckDistance = 0.5f;
  static constexpr int kStuckChecks = 4;
  static constexpr float kHeadShotImpulse = 1.5f;
  static constexpr std::array<float, 4> kTieUpHeights = {-1.5f, -1.0f, -0.5f, 0.0f};

  // Scene data.
  std::shared_ptr<const EnemyData> enemyData;
  int fallLayer = 0;  // layer mask
  engine::Prefab fallingCube;
  // The binding the tie-up hangs on the body four times, and its kind in the level's BindingPool.
  engine::Prefab FullLockTemplate;
  int FullLockKind = -1;
  engine::Handle<EmoteController> emoteController;
  std::array<engine::Handle<engine::ConfigurableJoint>, 3> handR, handL;
  std::vector<engine::Handle<engine::Renderer>> renderers;
  int _PositionIndex = 0;
  bool Skeleton = false;

  // Hit points per region.
  int BodyHp = 0, HandRHp = 0, HandLHp = 0, HeadHp = 0, FootRHp = 0, FootLHp = 0;

  float jointForce = 1;
  engine::Handle<engine::AudioSource> audioSource;
  bool dead = false;
  engine::Handle<APRController> apr;
  std::array<bool, 2> footHit{};
  std::vector<engine::Handle<engine::Rigidbody>> rb;
  std::vector<engine::Handle<engine::BoxCollider>> colliders;
  uint16_t index = 0;
  engine::Handle<engine::GameObject> Head, root;
  bool _barrelImpact = false;
  bool isBoss = false;

  // Water fall.
  engine::Handle<engine::GameObject> fallCube;
  bool falling = false;
  // A rope, a blast or a ball has reached this enemy; set before any fall that it causes.
  bool hitOrPushed = false;
  // The enemy went over an edge: its water fall began or its body reached the kill zone.
  bool fellOff = false;
  int fallTest = 0;
  engine::RaycastHit hit;
  bool initFalling = false;

  void Start() override;
  void FixedUpdate() override;

  engine::Routine Init();
  engine::Routine DelayStart();
  void InitRb(const std::vector<engine::Handle<engine::Rigidbody>>& bodies);

  // Rope hits; `hitPoint` is where the hit effect shows.
  void HandHit(engine::GameObject* hitPoint, const std::string& tag, const std::string& name,
               engine::Color prtColor);
  void FootHit(engine::GameObject* hitPoint, const std::string& tag, const std::string& name,
               engine::Color prtColor);
  void Hit(engine::GameObject* hitPoint, engine::ConfigurableJoint* conf, engine::Color prtColor);
  void HitRoot();
  void HeadShot(engine::GameObject* hitPoint, engine::ConfigurableJoint* conf, engine::Color prtColor);
  void MassiveImpact();

  // The death sequence; a second start does nothing.
  engine::Routine Dead();
  void StartDead() { StartRoutine(Dead()); }
  void FallDown() { StartDead(); }

  void CheckWeapon(int strIndex, int handId);
  void HitSfx(int ID);
  void CatchUp();
  void ForceTEST();
  engine::Routine RemoveChizJoints();
  void ToggleMaterial(int st, int en);
  void InstanceMaterials();
  void ReserveBindingRoom();
  void PrepareHoldJoints();
  void PrepareVoice();
  engine::Routine ToggleBodies(int st, int en, bool toggle, float delay);
  void ToggleApr(bool status);

  // Falls and the stuck check.
  void InAirBeforeFollow();
  void IsGrounded();
  engine::Routine CantMoveCheck();

  // Pursuit.
  void InitFollow();
  void Yelling();
  void BossYell();

 private:
  void HitReaction(engine::GameObject* hitPoint, engine::Color prtColor);
  void DoEmote(int id) const;
  void StartFallWatch();
  void Play(const engine::AudioClipPtr& clip);
  bool WalkArm(const std::array<engine::Handle<engine::ConfigurableJoint>, 3>& arm, int from) const;

  // The joints root hits hold the hands by (right, left), made at the start for the first kStockedHolds
  // hits so that a hit takes no heap memory; a later hit makes its own.
  static constexpr size_t kStockedHolds = 2;
  std::array<std::vector<std::unique_ptr<engine::ConfigurableJoint>>, 2> holdJoints_;
};

}  // namespace game
