#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/tween/Tween.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// The active ragdoll of an enemy: 15 rigid bodies held in a pose by joint drives, balanced by the root's
// drive, switched between a standing and a ragdoll state by a ground probe under the root, turned
// towards its target through the root drive and walked by the root's velocity while the step cycle bends
// the legs. It sits on the enemy's top-level object; the body parts are that object's first 15 children.
class APRController : public engine::Component {
 public:
  // The id of the idle sway's animations.
  static constexpr int kIdleSwayId = 820;

  // Body parts (scene): the thirteen jointed parts, in the order of `APR_Parts` (EnemyBody::Joint).
  engine::Handle<engine::GameObject> Root, Body, Head, UpperRightArm, LowerRightArm, UpperLeftArm,
      LowerLeftArm, UpperRightLeg, LowerRightLeg, UpperLeftLeg, LowerLeftLeg, RightFoot, LeftFoot;
  engine::Handle<engine::Rigidbody> RightHand, LeftHand;
  // The part field at entry `joint` of `APR_Parts` (an EnemyBody::Joint).
  engine::Handle<engine::GameObject>& PartField(int joint);

  // Configuration.
  float moveSpeed = 0;
  float turnSpeed = 6;
  float jumpForce = 18;
  bool autoGetUpWhenPossible = true;
  float balanceHeight = 2.5f;
  float balanceStrength = 5000;
  float coreStrength = 1500;
  float limbStrength = 500;
  float StepDuration = 0.2f;
  float StepHeight = 1.7f;
  float FeetMountForce = 25;
  float armReachStiffness = 2000;

  // References.
  engine::Handle<engine::GameObject> PLAYER;
  engine::Handle<engine::GameObject> CHIZ;
  engine::Handle<engine::GameObject> roothandRB;
  engine::Handle<engine::ConfigurableJoint> rightHandChizJoint, leftHandChizJoint;
  engine::Handle<engine::GameObject> testChiz1, testChiz2;

  // Lists built at creation.
  std::vector<engine::Handle<engine::GameObject>> APR_Parts;
  std::vector<engine::Handle<engine::ConfigurableJoint>> partJoints;
  std::vector<engine::Handle<engine::Rigidbody>> rb;

  // Drive presets.
  engine::JointDrive BalanceOn, PoseOn, CoreStiffness, ReachStiffness, DriveOff;

  // The rest pose: the scene target rotations of joints 1 to 10.
  engine::Quat BodyTarget, HeadTarget, UpperRightArmTarget, LowerRightArmTarget, UpperLeftArmTarget,
      LowerLeftArmTarget, UpperRightLegTarget, LowerRightLegTarget, UpperLeftLegTarget, LowerLeftLegTarget;

  // State.
  bool balanced = true;
  bool isRagdoll = false;
  bool ResetPose = false;
  bool jumping = false;
  bool isJumping = false;
  bool inAir = false;
  float timer = 0;
  bool jumpAxisUsed = false;
  bool reachLeftAxisUsed = false, reachRightAxisUsed = false;
  bool isKeyDown = false, moveAxisUsed = false;
  bool MoveOn = false, MoveOnBackup = false, inStress = false, lockOnBool = false;
  bool WalkForward = false, WalkBackward = false, StepRight = false, StepLeft = false;
  bool Alert_Leg_Right = false, Alert_Leg_Left = false;
  float Step_R_timer = 0, Step_L_timer = 0;
  bool dead = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void PlayerSetup();
  void GroundCheck();
  void ActivateRagdoll();
  void DeactivateRagdoll();
  void ResetPlayerPose();
  void PlayerLanded();
  void PlayerGetUpJumping();
  void DecreaseMovementSpeed();
  void BarrelImpact();

  void MoveForwardBackward();
  void LockOnPlayer();
  void Walking();
  void ResetWalkCycle();
  void InitMove(engine::GameObject* target);
  void InitLockOn(engine::GameObject* target);
  // The idle sway: the upper body leans from side to side, so that the head travels as far as the head
  // part's second child to either side, while the pelvis and the feet stay where they stand.
  engine::Routine delayIdleAnim();
  // Ends this body's idle sway and stands the upper body straight again.
  void EndIdleSway();

  // The stun of a barrel blast: four seconds without walking, turning or watching the player.
  static constexpr float kStunTime = 4;
  void MoveStress();
  engine::Routine MoveStressDelay();

  engine::GameObject* GetStunEffect() const { return StunEffect.Get(); }

 private:
  engine::ConfigurableJoint* JointAt(int index) const;
  void SetDrive(int index, const engine::JointDrive& drive) const;
  void SetTarget(int index, engine::Quat target) const;
  // Adds `amount` to the x component of joint `index`'s target rotation.
  void Bend(int index, float amount) const;
  // The downward push on a leg part, once per physics step.
  void Press(int entry, float stepLength) const;

  engine::Handle<engine::GameObject> LockHelper;
  engine::Handle<engine::GameObject> StunEffect;
  // How fast the walk's speed correction follows the torso's shortfall (per second), and its bounds as
  // a share of `moveSpeed`.
  static constexpr float kWalkCorrectionRate = 2;
  static constexpr float kWalkCorrectionLimit = 0.1f;
  float walkCorrection_ = 0;
  // The lean (degrees, about the torso's forward axis) that carries the head to `end`.
  float SwayLean(const engine::GameObject& end) const;
  void LeanUpperBody(float degrees);
  // Seconds of one full sway, side to side and back.
  static constexpr float kSwayPeriod = 4;
  engine::TweenPtr sway_;
  float swayPhase_ = 0;
  bool swayEnded_ = false;
};

}  // namespace game
