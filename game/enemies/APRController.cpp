/*
 * Keeps a jointed physics figure upright, walking and facing a target by changing joint springs,
 * joint target rotations and the root's velocity. Awake collects parts, joints, bodies and rest
 * rotations, on which the later methods rely. Update sets the speed, the walk flags, the balance
 * state and the heading; FixedUpdate turns those flags into leg movement and puts the pose back
 * when asked. Losing the ground makes the joints limp and regaining it stiffens them. Joints and
 * bodies are numbered differently: 12 is the left foot among the parts but the left upper leg in
 * rb.
 */
#include "game/enemies/APRController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/ObjectTweens.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/FollowPlayer.h"

using engine::ChildOf;
using engine::ConfigurableJoint;
using engine::GameObject;
using engine::JointDrive;
using engine::Quat;
using engine::Rigidbody;
using engine::Time;
using engine::Vec3;

namespace game {

namespace {

using B = EnemyBody;

// With no damping and no force limit, the spring value alone sets how firmly a joint holds its
// target.
JointDrive Preset(float spring) {
  JointDrive drive{};
  drive.positionSpring = spring;
  drive.positionDamper = 0;
  drive.maximumForce = std::numeric_limits<float>::infinity();
  return drive;
}

}  // namespace

void APRController::Awake() {
  PlayerSetup();
}

// The order matters: parts come first, then the joints found on them, then the rest rotations read
// from those joints. Reading the rotations later would take a bent or leaning pose for the rest
// pose.
void APRController::PlayerSetup() {
  MoveOnBackup = false;
  inStress = false;

  BalanceOn = Preset(balanceStrength);
  PoseOn = Preset(limbStrength);
  CoreStiffness = Preset(coreStrength);
  ReachStiffness = Preset(armReachStiffness);
  // Limp joints keep a weak spring instead of none, so they still pull slightly towards their
  // targets.
  DriveOff = Preset(25);

  APR_Parts.clear();
  for (int k = 0; k < B::kJointCount; ++k) APR_Parts.push_back(PartField(k));
  LockHelper = ChildOf(Root.Get(), 0);

  partJoints.assign(B::kJointCount, nullptr);
  // A missing part or joint leaves a null entry instead of shortening the list, so the numbers of
  // those after it stay right.
  for (int k = 0; k < B::kJointCount; ++k)
    if (GameObject* part = APR_Parts[k].Get()) partJoints[k] = part->GetComponent<ConfigurableJoint>();

  GameObject& self = GetGameObject();
  rb.assign(B::kPartCount, nullptr);
  // Bodies follow the child order of this object, not the part fields, so a joint number must not
  // be used to index rb. Reordering the children would change which body is pushed.
  for (int k = 0; k < B::kPartCount; ++k)
    if (GameObject* child = ChildOf(&self, k)) rb[k] = child->GetComponent<Rigidbody>();

  // The list has to run in joint order from the body to the lower left leg, since the loop
  // subtracts kBodyJoint: the body fills entry 0, the head entry 1. The root and the feet have no
  // stored rest rotation.
  Quat* const targets[] = {&BodyTarget,          &HeadTarget,          &UpperRightArmTarget,
                           &LowerRightArmTarget, &UpperLeftArmTarget,  &LowerLeftArmTarget,
                           &UpperRightLegTarget, &LowerRightLegTarget, &UpperLeftLegTarget,
                           &LowerLeftLegTarget};
  for (int k = B::kBodyJoint; k <= B::kLowerLeftLegJoint; ++k)
    if (ConfigurableJoint* joint = JointAt(k)) *targets[k - B::kBodyJoint] = joint->TargetRotation();

  CHIZ = ChildOf(&self, 0);
  // The bodies are handed over only once rb is filled.
  if (Enemy* enemy = self.GetComponent<Enemy>()) enemy->InitRb(rb);
  roothandRB = ChildOf(Root.Get(), 1);
}

void APRController::Start() {
  StunEffect = ChildOf(ChildOf(Head.Get(), 0), 0);
  StartRoutine(delayIdleAnim());
}

void APRController::Update() {
  if (dead) return;
  // The walk flags are set before ResetWalkCycle reads them, so a figure told to stop has its step
  // timers cleared in the same frame. Once dead, none of this runs, and GroundCheck can no longer
  // stand the figure up.
  MoveForwardBackward();
  ResetWalkCycle();
  GroundCheck();
  if (lockOnBool) LockOnPlayer();
}

void APRController::FixedUpdate() {
  Walking();
  ResetPlayerPose();
}

engine::Handle<GameObject>& APRController::PartField(int joint) {
  using Field = engine::Handle<GameObject> APRController::*;
  // The table order has to match the joint numbers in EnemyBody, because the number is used
  // directly as the index.
  static constexpr Field kFields[B::kJointCount] = {
      &APRController::Root,          &APRController::Body,          &APRController::Head,
      &APRController::UpperRightArm, &APRController::LowerRightArm, &APRController::UpperLeftArm,
      &APRController::LowerLeftArm,  &APRController::UpperRightLeg, &APRController::LowerRightLeg,
      &APRController::UpperLeftLeg,  &APRController::LowerLeftLeg,  &APRController::RightFoot,
      &APRController::LeftFoot};
  return this->*kFields[joint];
}

// Gives null for a number past the end or a joint that was not found, which lets the callers skip
// it. The index must not be negative.
ConfigurableJoint* APRController::JointAt(int index) const {
  return index < static_cast<int>(partJoints.size()) ? partJoints[index].Get() : nullptr;
}

void APRController::SetDrive(int index, const JointDrive& drive) const {
  if (ConfigurableJoint* joint = JointAt(index)) {
    joint->SetAngularXDrive(drive);
    joint->SetAngularYZDrive(drive);
  }
}

void APRController::SetTarget(int index, Quat target) const {
  if (ConfigurableJoint* joint = JointAt(index)) joint->SetTargetRotation(target);
}

// The amount is added to the x component of the quaternion, so it is not an angle. Calls add up
// from step to step until the resting branch in Walking pulls the target back.
void APRController::Bend(int index, float amount) const {
  if (ConfigurableJoint* joint = JointAt(index)) {
    Quat q = joint->TargetRotation();
    q.x += amount;
    joint->SetTargetRotation(q);
  }
}

// Scaling by the step length keeps the push per second the same at any step rate: a force of 25 at
// 0.02 s gives an impulse of 0.5. The entry is an index into rb, not a joint number.
void APRController::Press(int entry, float stepLength) const {
  if (Rigidbody* body = rb[entry].Get())
    body->AddForce(Vec3::Down() * (FeetMountForce * stepLength), engine::ForceMode::Impulse);
}

void APRController::GroundCheck() {
  GameObject* root = Root.Get();
  if (!root) return;
  const engine::Transform& t = root->GetTransform();
  const int ground = engine::Layers::GetMask({"Ground"});
  // The ray runs along the root's own down axis, so tipping over loses the ground as well as
  // leaving it. With the root 1 above the floor and a balanceHeight of 1.5, an upright root hits
  // at 1, but one tilted by 60 degrees would need 2 and misses.
  const bool hit = engine::Physics::Raycast(t.Position(), -t.Up(), balanceHeight, ground);
  if (hit && !inAir && !isJumping && !reachRightAxisUsed && !reachLeftAxisUsed) {
    Rigidbody* body = rb[B::kRoot].Get();
    // Standing up again needs a nearly still root, at a speed below 1, so a figure that is still
    // being thrown stays limp. A hit during a jump or a reach leaves the balance as it was.
    if (!balanced && body && body->Velocity().Magnitude() < 1 && autoGetUpWhenPossible) balanced = true;
  } else if (!hit) {
    balanced = false;
  }
  // Comparing the two flags makes the joints change over once per transition, not in each frame.
  if (balanced && isRagdoll)
    DeactivateRagdoll();
  else if (!balanced && !isRagdoll)
    ActivateRagdoll();
}

void APRController::ActivateRagdoll() {
  // The sway writes joint targets of its own, so it is ended first, which also puts the upper body
  // back to its rest targets.
  EndIdleSway();
  isRagdoll = true;
  balanced = false;
  SetDrive(B::kRootJoint, DriveOff);
  SetDrive(B::kHeadJoint, DriveOff);
  // An arm that is reaching keeps its present stiffness; DeactivateRagdoll leaves it alone in the
  // same way. The body joint is changed by neither method.
  if (!reachRightAxisUsed) {
    SetDrive(B::kUpperRightArmJoint, DriveOff);
    SetDrive(B::kLowerRightArmJoint, DriveOff);
  }
  if (!reachLeftAxisUsed) {
    SetDrive(B::kUpperLeftArmJoint, DriveOff);
    SetDrive(B::kLowerLeftArmJoint, DriveOff);
  }
  for (int k = B::kUpperRightLegJoint; k <= B::kLeftFootJoint; ++k) SetDrive(k, DriveOff);
}

void APRController::DeactivateRagdoll() {
  isRagdoll = false;
  balanced = true;
  SetDrive(B::kRootJoint, BalanceOn);
  SetDrive(B::kHeadJoint, PoseOn);
  if (!reachRightAxisUsed) {
    SetDrive(B::kUpperRightArmJoint, PoseOn);
    SetDrive(B::kLowerRightArmJoint, PoseOn);
  }
  if (!reachLeftAxisUsed) {
    SetDrive(B::kUpperLeftArmJoint, PoseOn);
    SetDrive(B::kLowerLeftArmJoint, PoseOn);
  }
  for (int k = B::kUpperRightLegJoint; k <= B::kLeftFootJoint; ++k) SetDrive(k, PoseOn);
  // The pose is not written here: the flag has ResetPlayerPose do it in a fixed step.
  ResetPose = true;
}

void APRController::ResetPlayerPose() {
  // The request stays pending during a jump and is cleared once served. The legs are left out
  // because Walking eases them back itself.
  if (!ResetPose || jumping) return;
  SetTarget(B::kBodyJoint, BodyTarget);
  SetTarget(B::kUpperRightArmJoint, UpperRightArmTarget);
  SetTarget(B::kLowerRightArmJoint, LowerRightArmTarget);
  SetTarget(B::kUpperLeftArmJoint, UpperLeftArmTarget);
  SetTarget(B::kLowerLeftArmJoint, LowerLeftArmTarget);
  ResetPose = false;
}

void APRController::PlayerLanded() {
  if (inAir && !isJumping && !jumping) {
    inAir = false;
    ResetPose = true;
  }
}

// The first call decides: a fallen figure gets up, a balanced one on the ground jumps. Once
// jumpAxisUsed is set, later calls carry on a jump already begun but start none.
void APRController::PlayerGetUpJumping() {
  if (!jumpAxisUsed) {
    if (!balanced)
      DeactivateRagdoll();
    else if (!inAir)
      jumping = true;
  }
  jumpAxisUsed = true;
  if (jumping) {
    isJumping = true;
    if (Rigidbody* body = rb[B::kRoot].Get()) {
      const Vec3 v = body->Velocity();
      const Vec3 up = body->GetTransform().Up() * jumpForce;
      // Just the vertical part of the push is used and the sideways speed is kept, so a root
      // tilted by 60 degrees rises at half of jumpForce.
      body->SetVelocity({v.x, up.y, v.z});
    }
  }
  if (isJumping) {
    timer += Time::FixedDeltaTime();
    // The upward speed is renewed for about 0.2 s, some ten calls at a 0.02 s step. Then inAir
    // takes over, which stops Walking and holds off regaining balance until PlayerLanded clears
    // it.
    if (timer > 0.2f) {
      timer = 0;
      jumping = false;
      isJumping = false;
      inAir = true;
    }
  }
}

// Makes the steps longer in time and lower; moveSpeed itself is untouched.
void APRController::DecreaseMovementSpeed() {
  StepDuration += 0.05f;
  StepHeight -= 0.01f;
}

void APRController::BarrelImpact() {
  if (dead) return;
  // The joints go limp before dead is set, and since Update then returns early, nothing there
  // stiffens them again.
  ActivateRagdoll();
  dead = true;
}

void APRController::MoveForwardBackward() {
  if (MoveOn) {
    if (Rigidbody* body = rb[B::kRoot].Get()) {
      const Vec3 facing = body->GetTransform().Forward();
      // The legs and feet drag on the root (or push it on), so the figure as a whole would walk off
      // its speed: the root's speed is corrected until the torso keeps to `moveSpeed`.
      if (const Rigidbody* torso = rb[B::kBody].Get()) {
        const Vec3 v = torso->Velocity();
        const float along = v.x * facing.x + v.z * facing.z;
        // The error is summed over time: at a moveSpeed of 2 with the torso at 1.5, the correction
        // grows by 0.5 times the rate each second until the torso catches up or the limit is
        // reached. The limit keeps a blocked figure from building up speed without end. A negative
        // moveSpeed would swap the bounds, which std::clamp does not allow.
        walkCorrection_ =
            std::clamp(walkCorrection_ + (moveSpeed - along) * kWalkCorrectionRate * Time::DeltaTime(),
                       -kWalkCorrectionLimit * moveSpeed, kWalkCorrectionLimit * moveSpeed);
      }
      const Vec3 forward = facing * (moveSpeed + walkCorrection_);
      // The vertical speed is left as it is, so gravity still acts on a walking figure.
      body->SetVelocity({forward.x, body->Velocity().y, forward.z});
    }
    // Runs once at the start of a walk. A limp figure gets stiff legs here, while its other joints
    // stay limp.
    if (!WalkForward && !moveAxisUsed) {
      WalkForward = true;
      WalkBackward = false;
      isKeyDown = true;
      moveAxisUsed = true;
      if (isRagdoll)
        for (int k = B::kUpperRightLegJoint; k <= B::kLeftFootJoint; ++k) SetDrive(k, PoseOn);
    }
  } else {
    WalkForward = false;
    isKeyDown = false;
    moveAxisUsed = false;
    // Without this the next walk would start with the correction left over from the last one.
    walkCorrection_ = 0;
  }
}

void APRController::ResetWalkCycle() {
  if (WalkForward || WalkBackward) return;
  Step_R_timer = 0;
  Step_L_timer = 0;
  StepRight = false;
  StepLeft = false;
  // Clearing both flags lets the next walk choose its first leg again from where the feet stand.
  Alert_Leg_Right = false;
  Alert_Leg_Left = false;
}

void APRController::LockOnPlayer() {
  GameObject* helper = LockHelper.Get();
  GameObject* target = PLAYER.Get();
  ConfigurableJoint* rootJoint = JointAt(B::kRootJoint);
  if (!helper || !target || !rootJoint) return;
  helper->GetTransform().LookAt(target->GetTransform().Position());
  const Vec3 v = helper->GetTransform().Forward() * -1.0f;
  // Dropping the height keeps the turn level when the target stands higher or lower. The joint is
  // given the inverse of this facing, and each frame covers a share of the way: 0.02 s at a
  // turnSpeed of 5 is a tenth.
  const Quat wanted = Quat::LookRotation({v.x, 0, v.z});
  rootJoint->SetTargetRotation(
      Quat::Slerp(rootJoint->TargetRotation(), wanted.Inverse(), Time::DeltaTime() * turnSpeed));
}

void APRController::Walking() {
  if (inAir) return;
  const float step = Time::DeltaTime();

  if (WalkForward) {
    GameObject* right = APR_Parts[B::kRightFootJoint].Get();
    GameObject* left = APR_Parts[B::kLeftFootJoint].Get();
    if (right && left) {
      const float rightZ = right->GetTransform().Position().z;
      const float leftZ = left->GetTransform().Position().z;
      // The foot with the smaller world z takes the first step. Both alert flags are then set, so
      // this comparison is not used again during the walk and the two phases hand over to each
      // other.
      if (rightZ < leftZ && !StepLeft && !Alert_Leg_Right) {
        StepRight = true;
        Alert_Leg_Right = true;
        Alert_Leg_Left = true;
      }
      if (rightZ > leftZ && !StepRight && !Alert_Leg_Left) {
        StepLeft = true;
        Alert_Leg_Right = true;
        Alert_Leg_Left = true;
      }
    }
  }
  const bool walking = WalkForward || WalkBackward;

  // Both phases press entry 12, the left upper leg, and the resting phase the right foot with it: the
  // step cycle is tuned to these presses.
  if (StepRight) {
    Step_R_timer += step;
    Press(B::kUpperLeftLeg, step);
    // With a StepHeight of 1, each call adds 0.09 to the right thigh, takes 0.18 from the right
    // lower leg and 0.06 from the left thigh: the right leg lifts and folds while the other pushes
    // back.
    Bend(B::kUpperRightLegJoint, StepHeight * 0.09f);
    Bend(B::kLowerRightLegJoint, 2 * (StepHeight * -0.09f));
    Bend(B::kUpperLeftLegJoint, StepHeight * -0.12f * 0.5f);
    if (Step_R_timer > StepDuration) {
      Step_R_timer = 0;
      StepRight = false;
      // The left phase starts within this same call, as its block comes next; the handover the
      // other way takes effect on the following call. If the walk has ended, no new step is
      // started.
      if (walking) StepLeft = true;
    }
  } else {
    // The resting leg is eased back, not snapped: at 0.02 s a factor of 8 covers 16 percent of the
    // remaining way per call, and 17 covers 34 percent.
    if (ConfigurableJoint* j = JointAt(B::kUpperRightLegJoint))
      j->SetTargetRotation(Quat::Lerp(j->TargetRotation(), UpperRightLegTarget, step * 8));
    if (ConfigurableJoint* j = JointAt(B::kLowerRightLegJoint))
      j->SetTargetRotation(Quat::Lerp(j->TargetRotation(), LowerRightLegTarget, step * 17));
    if (JointAt(B::kRightFootJoint)) Press(B::kRightFoot, step);
    if (JointAt(B::kLeftFootJoint)) Press(B::kUpperLeftLeg, step);
  }

  if (StepLeft) {
    Step_L_timer += step;
    Press(B::kUpperLeftLeg, step);
    Bend(B::kUpperLeftLegJoint, StepHeight * 0.09f);
    Bend(B::kLowerLeftLegJoint, 2 * (StepHeight * -0.09f));
    Bend(B::kUpperRightLegJoint, StepHeight * -0.12f * 0.5f);
    if (Step_L_timer > StepDuration) {
      Step_L_timer = 0;
      StepLeft = false;
      if (walking) StepRight = true;
    }
  } else {
    if (ConfigurableJoint* j = JointAt(B::kUpperLeftLegJoint))
      j->SetTargetRotation(Quat::Lerp(j->TargetRotation(), UpperLeftLegTarget, step * 7));
    if (ConfigurableJoint* j = JointAt(B::kLowerLeftLegJoint))
      j->SetTargetRotation(Quat::Lerp(j->TargetRotation(), LowerLeftLegTarget, step * 18));
    // When neither leg steps, both resting branches run, so a standing figure gets these two
    // presses twice per call.
    if (JointAt(B::kRightFootJoint)) Press(B::kRightFoot, step);
    if (JointAt(B::kLeftFootJoint)) Press(B::kUpperLeftLeg, step);
  }
}

void APRController::InitMove(GameObject* target) {
  engine::Tweens::Kill(kIdleSwayId);
  PLAYER = target;
  MoveOn = true;
}

// Turns the figure towards the target without making it walk, as MoveOn is left alone.
void APRController::InitLockOn(GameObject* target) {
  PLAYER = target;
  lockOnBool = true;
}

engine::Routine APRController::delayIdleAnim() {
  co_await engine::WaitForSeconds(1);
  GameObject* end = ChildOf(Head.Get(), 1);
  const float lean = end ? SwayLean(*end) : 0;
  // The figure may have been hit or have fallen during the one second wait. The sway was not there
  // to be killed then, so swayEnded_ is what keeps it from starting now.
  if (lean == 0 || swayEnded_) co_return;
  // One loop of the phase is a full sway, a second each out to the end point, back to the rest pose, as
  // far to the other side and back: the body leans evenly about its feet and turns around smoothly.
  engine::Handle<APRController> self(this);
  sway_ = engine::Tweens::ToOn(
              *this, [self] { return self->swayPhase_; },
              [self, lean](float phase) {
                self->swayPhase_ = phase;
                // With a lean of 10 degrees, phase 0.25 gives 10, 0.5 gives 0, 0.75 gives -10 and
                // 1 gives 0 again, so the restart of the loop shows no jump.
                self->LeanUpperBody(lean * std::sin(2 * engine::kPi * phase));
              },
              1.0f, kSwayPeriod)
              ->SetEase(engine::Ease::Linear)
              ->SetLoops(engine::Tween::kEndless, engine::LoopType::Restart)
              ->SetId(kIdleSwayId)
              ->OnKill([self] {
                // Ending the sway at any point brings the rest targets back. The handle is checked
                // because the tween may be killed when this component is already gone.
                if (self) self->LeanUpperBody(0);
              });
}

// Finds the angle that carries the neck as far sideways as the end point lies from the head,
// positive to the body's right. Zero tells the caller not to sway.
float APRController::SwayLean(const GameObject& end) const {
  const ConfigurableJoint* spine = JointAt(B::kBodyJoint);
  const ConfigurableJoint* neck = JointAt(B::kHeadJoint);
  if (!spine || !neck) return 0;
  const engine::Transform& body = Body->GetTransform();
  const engine::Transform& head = Head->GetTransform();
  // The torso turns about its joint with the pelvis and carries the neck with it; the head, turned back
  // as much, stays upright, so it travels as far sideways as the neck does.
  const float lever =
      Vec3::Distance(head.TransformPoint(neck->Anchor()), body.TransformPoint(spine->Anchor()));
  const float side = Vec3::Dot(end.GetTransform().Position() - head.Position(), body.Right());
  if (lever <= 0) return 0;
  // With a lever of 0.5 and an end point 0.1 to the side, the ratio is 0.2 and the lean about 11.5
  // degrees. The clamp holds the lean within 30 degrees and keeps asin in its range.
  return std::asin(std::clamp(side / lever, -0.5f, 0.5f)) * engine::kRad2Deg;
}

void APRController::LeanUpperBody(float degrees) {
  // The head and the arms turn back as far as the torso leans: the head stays upright and the arms
  // hang straight down, clear of the hips.
  const Quat back = Quat::Euler(0, 0, -degrees);
  // Targets are built from the stored rest rotations, not from the current ones, so calls do not
  // add up and 0 degrees is exactly the rest pose.
  SetTarget(B::kBodyJoint, BodyTarget * Quat::Euler(0, 0, degrees));
  SetTarget(B::kHeadJoint, HeadTarget * back);
  SetTarget(B::kUpperRightArmJoint, UpperRightArmTarget * back);
  SetTarget(B::kUpperLeftArmJoint, UpperLeftArmTarget * back);
}

void APRController::EndIdleSway() {
  swayEnded_ = true;
  // The member is emptied before the kill, whose callback resets the pose, so calling this again
  // finds no tween and does nothing.
  if (engine::TweenPtr tween = std::exchange(sway_, nullptr)) tween->Kill();
}

void APRController::MoveStress() {
  // A second hit during the stun is ignored. It would otherwise store the MoveOn already switched
  // off, and the figure would not walk again afterwards.
  if (inStress) return;
  EndIdleSway();
  GameObject& self = GetGameObject();
  if (Enemy* enemy = self.GetComponent<Enemy>()) {
    enemy->hitOrPushed = true;
    enemy->InAirBeforeFollow();
  }
  inStress = true;
  lockOnBool = false;
  MoveOnBackup = MoveOn;
  MoveOn = false;
  if (GameObject* stars = StunEffect.Get()) stars->SetActive(true);
  StartRoutine(MoveStressDelay());
  if (FollowPlayer* follow = self.GetComponent<FollowPlayer>()) {
    // Both checks stay off during the stun, so following does not resume before MoveStressDelay
    // turns the distance check on again.
    follow->DIS_CHECKER = false;
    follow->Init_CHECKER = false;
  }
}

engine::Routine APRController::MoveStressDelay() {
  co_await engine::WaitForSeconds(kStunTime);
  inStress = false;
  if (FollowPlayer* follow = GetGameObject().GetComponent<FollowPlayer>())
    follow->ToggleCheckPlayerDistance(true);
  if (GameObject* stars = StunEffect.Get()) stars->SetActive(false);
  // The figure faces its target from now on even if it did not before the hit, whereas walking
  // resumes only if it was on. For a figure that died meanwhile, these flags have no effect in
  // Update.
  lockOnBool = true;
  MoveOn = MoveOnBackup;
}

}  // namespace game
