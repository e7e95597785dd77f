/*
 * Turns rope hits, blasts and a lack of progress into lost hit points, sounds, effects and finally
 * one death routine. InitRb fills the body list and finds the voice that Start's preparation
 * reads, so it belongs before Start. The hit methods share a pattern: record the contact, ignore a
 * dead enemy, react, lower a counter and start the death when it runs out. Timed routines and
 * repeating calls do the rest, and `dead` is the flag that quiets them.
 */
#include "game/enemies/Enemy.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/ObjectTweens.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "game/enemies/APRController.h"
#include "game/enemies/BossActions.h"
#include "game/enemies/EmoteController.h"
#include "game/enemies/EnemyRandomWeapon.h"
#include "game/enemies/FallingSoundCube.h"
#include "game/enemies/FollowPlayer.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/VibrationManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/UiManager.h"
#include "game/player/BindingPool.h"
#include "game/player/LockedRope.h"
#include "game/player/ObjectPooler.h"
#include "game/player/PlayerMovement.h"

using engine::GameObject;
using engine::Rigidbody;
using engine::Vec3;

namespace game {

namespace {

constexpr int kHitEmote = ObjectPooler::kHitEmote;
constexpr int kRootEmote = ObjectPooler::kRootEmote;
constexpr int kWaterEmote = ObjectPooler::kWaterEmote;
constexpr int kHeadShotClip = 7;
constexpr float kHeadShotSide = 1, kHeadShotRise = 1, kHeadShotTilt = 35, kHeadShotYawLimit = 30;
constexpr float kHeadShotTurnTime = 0.01f;
constexpr float kGreyTime = 0.1f;
// Bindings one parent of a part can hold at once before its child list grows.
constexpr size_t kBindingsPerPart = 8;
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// An index past the end gives null just like an empty handle, so callers need a single check for
// both.
template <class T>
T* At(const std::vector<engine::Handle<T>>& list, size_t k) {
  return k < list.size() ? list[k].Get() : nullptr;
}

using ClipList = std::vector<engine::AudioClipPtr>;

// A clip set of the enemy's record, empty without one.
const ClipList& Clips(const std::shared_ptr<const EnemyData>& data, ClipList EnemyData::*set) {
  // Static because the function returns a reference, which must outlive the call.
  static const ClipList kNone;
  return data ? (*data).*set : kNone;
}

// A random one of the first `count` clips of `clips`.
const engine::AudioClipPtr* Pick(const ClipList& clips, int count) {
  // A count of zero gives null, so an empty set stays silent. `count` must not exceed the size of
  // `clips`, and the result points into that list.
  if (count <= 0) return nullptr;
  return &clips[static_cast<size_t>(engine::Random::Global().Range(0, count))];
}

}  // namespace

void Enemy::Start() {
  jointForce = 1;
  InstanceMaterials();
  ReserveBindingRoom();
  PrepareVoice();
  StartRoutine(Init());
  // The boss is recognised by this component alone; its death then skips the tie-up and the hand
  // ties.
  isBoss = GetGameObject().GetComponent<BossActions>() != nullptr;
}

// Hit points are copied because the record is shared and constant, while each enemy wears down its
// own. `apr` is set first since PrepareHoldJoints reads it. The later part waits until the bodies
// have had time to settle into the level, then derives the follow range from where this enemy
// stands.
engine::Routine Enemy::Init() {
  apr = GetGameObject().GetComponent<APRController>();
  PrepareHoldJoints();
  footHit = {false, false};
  if (const EnemyData* data = enemyData.get()) {
    BodyHp = data->BodyHP;
    HeadHp = data->HeadHP;
    HandRHp = HandLHp = data->HandsHP;
    FootRHp = FootLHp = data->FootHP;
  }
  StartRoutine(DelayStart());
  co_await engine::WaitForSeconds(kRangeDelay);
  const GameManager* game = GameManager::instance;
  const PlayerMovement* walker = game ? game->playerMovement.Get() : nullptr;
  const APRController* controller = apr.Get();
  const GameObject* body = controller ? controller->Body.Get() : nullptr;
  FollowPlayer* follow = GetGameObject().GetComponent<FollowPlayer>();
  // With a piece absent or the index outside the waypoint list, the follow range keeps its
  // previous value.
  if (!walker || !body || !follow || _PositionIndex < 0 ||
      static_cast<size_t>(_PositionIndex) >= walker->waypoints.size())
    co_return;
  // A body 12 units from its waypoint gets a range of 12 + 5 = 17, so the waypoint itself lies
  // well inside it.
  if (const GameObject* point = walker->waypoints[static_cast<size_t>(_PositionIndex)].Get())
    follow->maxDistance =
        Vec3::Distance(body->GetTransform().Position(), point->GetTransform().Position()) + kRangeMargin;
}

engine::Routine Enemy::DelayStart() {
  co_await engine::WaitForSeconds(kRegisterDelay);
  if (GameManager::instance) GameManager::instance->InitDic(_PositionIndex);
}

// The bodies must come in EnemyBody order, since parts are looked up by index. `colliders` keeps
// the same length and order, with an empty entry where there is no body or box, so one index
// serves both lists.
void Enemy::InitRb(const std::vector<engine::Handle<Rigidbody>>& bodies) {
  rb = bodies;
  const Rigidbody* head = At(rb, EnemyBody::kHead);
  const Rigidbody* pelvis = At(rb, EnemyBody::kRoot);
  Head = head ? &head->GetGameObject() : nullptr;
  root = pelvis ? &pelvis->GetGameObject() : nullptr;
  colliders.assign(rb.size(), nullptr);
  for (size_t k = 0; k < rb.size(); ++k)
    if (const Rigidbody* body = rb[k].Get())
      colliders[k] = body->GetGameObject().GetComponent<engine::BoxCollider>();
  audioSource = Head ? Head->GetComponent<engine::AudioSource>() : nullptr;
}

// The move is issued anew each physics step because the tie points travel with the falling body.
void Enemy::FixedUpdate() {
  if (!dead || isBoss) return;
  const APRController* controller = apr.Get();
  if (!controller) return;
  // A dead enemy's hands stay tied behind its back.
  if (Rigidbody* hand = At(rb, EnemyBody::kRightHand))
    if (const GameObject* tie = controller->testChiz1.Get())
      hand->MovePosition(tie->GetTransform().Position());
  if (Rigidbody* hand = At(rb, EnemyBody::kLeftHand))
    if (const GameObject* tie = controller->testChiz2.Get())
      hand->MovePosition(tie->GetTransform().Position());
}

void Enemy::HitReaction(GameObject* hitPoint, engine::Color prtColor) {
  if (VibrationManager::instance) VibrationManager::instance->DoVibrate(0);
  if (GameManager::instance)
    GameManager::instance->HitDeadPrt(hitPoint, ObjectPooler::kHitEffect, prtColor, Skeleton);
}

void Enemy::DoEmote(int id) const {
  if (EmoteController* emotes = emoteController.Get()) emotes->DoEmote(id);
}

// Any tag other than HandR counts as the left arm. `index` is the place along the arm, 0 for the
// upper arm, 1 for the lower arm and 2 for the hand, and it decides where the weapon search
// begins.
void Enemy::HandHit(GameObject* hitPoint, const std::string& tag, const std::string& name,
                    engine::Color prtColor) {
  hitOrPushed = true;
  if (dead) return;
  HitReaction(hitPoint, prtColor);
  HitSfx(1);
  index = 0;
  int hand;
  int left;
  if (tag == HandR) {
    left = --HandRHp;
    if (name == APR_LowerRightArm) index = 1;
    if (name == APR_RightHand) index = 2;
    hand = 1;
  } else {
    left = --HandLHp;
    if (name == APR_LowerLeftArm) index = 1;
    if (name == APR_LeftHand) index = 2;
    hand = 2;
  }
  // With 2 points the first hit leaves 1 and stops here; the second leaves 0 and goes on to the
  // weapon. Further hits take the count below zero and search again.
  if (left > 0) return;
  CheckWeapon(index, hand);
  DoEmote(kHitEmote);
}

void Enemy::FootHit(GameObject* hitPoint, const std::string& tag, const std::string& name,
                    engine::Color prtColor) {
  hitOrPushed = true;
  if (dead) return;
  HitReaction(hitPoint, prtColor);
  HitSfx(1);
  index = 0;
  int left;
  if (tag == FootR) {
    left = --FootRHp;
    if (name == APR_LowerRightLeg) index = 1;
    if (name == APR_RightFoot) index = 2;
    footHit[0] = true;
  } else {
    left = --FootLHp;
    if (name == APR_LowerLeftLeg) index = 1;
    if (name == APR_LeftFoot) index = 2;
    footHit[1] = true;
  }
  if (left > 0) return;
  // A foot is flagged by its first hit, not by running out of points. With 2 points each, one hit
  // on the left and two on the right are enough: the right reaches 0 while the left is already
  // flagged. A single worn-out foot only brings an emote.
  if (footHit[0] && footHit[1])
    StartDead();
  else
    DoEmote(kHitEmote);
}

void Enemy::Hit(GameObject* hitPoint, engine::ConfigurableJoint*, engine::Color prtColor) {
  hitOrPushed = true;
  if (dead) return;
  DoEmote(kHitEmote);
  HitReaction(hitPoint, prtColor);
  HitSfx(1);
  BodyHp -= 1;
  if (BodyHp <= 0) StartDead();
}

void Enemy::HeadShot(GameObject* hitPoint, engine::ConfigurableJoint*, engine::Color prtColor) {
  hitOrPushed = true;
  if (dead) return;
  HeadHp -= 1;
  HitSfx(3);
  HitReaction(hitPoint, prtColor);
  // The burst, the push and the death below belong to the shot that takes the last point.
  if (HeadHp > 0) return;

  engine::Random& random = engine::Random::Global();
  const ObjectPooler* pool = ObjectPooler::Instance();
  const int poolId = random.Range(ObjectPooler::kFirstHeadShotEffect, ObjectPooler::kLastHeadShotEffect + 1);
  GameObject* effect = pool ? pool->GetObject(poolId) : nullptr;
  const bool even = random.Range(0, 100) % 2 == 0;
  const float yaw = UiManager::instance ? UiManager::instance->GetCameraY() : 0;
  if (effect && Head) {
    const Vec3 head = Head->GetTransform().Position();
    const float side = even ? kHeadShotSide : -kHeadShotSide;
    // Side and tilt have opposite signs: an even roll puts the burst at +1 in x with -35 degrees,
    // an odd one at -1 with +35. At a camera yaw of 20 the tilt is about z, at -45 about x.
    const float tilt = even ? -kHeadShotTilt : kHeadShotTilt;
    // Seen from a camera turned away from the level's axis the burst leans the other way.
    const Vec3 euler = std::abs(yaw) > kHeadShotYawLimit ? Vec3(tilt, 0, 0) : Vec3(0, 0, tilt);
    engine::Transform& t = effect->GetTransform();
    t.SetPosition({head.x + side, head.y + kHeadShotRise, head.z});
    engine::Tweens::LocalRotate(t, euler, kHeadShotTurnTime);
    // The children take the camera's yaw, while the parent keeps the tilt.
    for (engine::Transform* child : t.Children())
      engine::Tweens::LocalRotate(*child, Vec3(0, yaw, 0), kHeadShotTurnTime);
    effect->SetActive(true);
  }
  // The push goes against the head's own forward axis, and is given before the death routine
  // starts.
  if (Rigidbody* head = At(rb, EnemyBody::kHead))
    head->AddForce(head->GetTransform().Forward() * -kHeadShotImpulse, engine::ForceMode::Impulse);
  StartDead();
}

// A root hit costs no hit points: it plays a cry of rising pitch, shows an emote and briefly pins
// the hands to the root's anchor.
void Enemy::HitRoot() {
  hitOrPushed = true;
  if (dead) return;
  if (engine::AudioSource* voice = audioSource.Get()) {
    const ClipList& clips = Clips(enemyData, &EnemyData::HitChizSFX);
    if (const engine::AudioClipPtr* clip = Pick(clips, static_cast<int>(clips.size()))) {
      voice->SetClip(*clip);
      voice->Play();
    }
    engine::Random& random = engine::Random::Global();
    const float pitch = random.Range(1.7f, 2.5f);
    const float time = random.Range(1.0f, 1.5f);
    engine::Handle<engine::AudioSource> handle = voice;
    engine::Tweens::ToOn(
        *voice, [handle] { return handle->Pitch(); }, [handle](float p) { handle->SetPitch(p); }, pitch,
        time);
  }
  DoEmote(kRootEmote);

  APRController* controller = apr.Get();
  if (!controller) return;
  const GameObject* anchor = controller->roothandRB.Get();
  Rigidbody* anchorBody = anchor ? anchor->GetComponentInParent<Rigidbody>() : nullptr;
  // Side 0 is the right hand's stock and 1 the left's. The three linear axes are locked, which
  // pins the hand's anchor to the connected one; the angular motions are not touched here.
  auto hold = [&](int side, Rigidbody* hand, Vec3 connectedAnchor,
                  Vec3 ownAnchor) -> engine::ConfigurableJoint* {
    if (!hand) return nullptr;
    GameObject& object = hand->GetGameObject();
    auto& stock = holdJoints_[static_cast<size_t>(side)];
    engine::ConfigurableJoint* joint = nullptr;
    if (stock.empty()) {
      joint = object.AddComponent<engine::ConfigurableJoint>();
    } else {
      // Ownership passes to the hand's object first, then the emptied slot is dropped from the
      // stock.
      joint = object.AttachComponent(std::move(stock.back()));
      stock.pop_back();
    }
    joint->SetConnectedBody(anchorBody);
    // Switched off before the anchor is given, so that the explicit point below is the one that
    // counts.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor(connectedAnchor);
    joint->SetAnchor(ownAnchor);
    joint->SetXMotion(engine::JointMotion::Locked);
    joint->SetYMotion(engine::JointMotion::Locked);
    joint->SetZMotion(engine::JointMotion::Locked);
    return joint;
  };
  bool added = false;
  if (handR[2]) {
    controller->rightHandChizJoint = hold(0, controller->RightHand.Get(), {0.41f, 0.69f, 0}, {0, 0.5f, 0});
    added |= static_cast<bool>(controller->rightHandChizJoint);
  }
  if (handL[2]) {
    controller->leftHandChizJoint = hold(1, controller->LeftHand.Get(), {-0.12f, 0.38f, 0}, {0, -0.5f, 0});
    added |= static_cast<bool>(controller->leftHandChizJoint);
  }
  // The release timer is needed only when at least one hand was really joined.
  if (added) StartRoutine(RemoveChizJoints());
}

engine::Routine Enemy::RemoveChizJoints() {
  co_await engine::WaitForSeconds(kHoldTime);
  APRController* controller = apr.Get();
  if (!controller) co_return;
  if (auto* joint = controller->rightHandChizJoint.Get()) engine::Destroy(joint);
  if (auto* joint = controller->leftHandChizJoint.Get()) engine::Destroy(joint);
}

// Searches from `from` towards the hand and releases the first weapon found, so one call drops at
// most one. Starting at 1 checks entries 1 and 2 and leaves a weapon at 0 alone. The weapon must
// sit on a joint's first child, and an empty entry ends the search with false.
bool Enemy::WalkArm(const std::array<engine::Handle<engine::ConfigurableJoint>, 3>& arm, int from) const {
  for (int k = std::max(from, 0); k < 3; ++k) {
    const engine::ConfigurableJoint* joint = arm[static_cast<size_t>(k)].Get();
    if (!joint) return false;
    engine::Transform* first = joint->GetTransform().GetChild(0);
    if (EnemyRandomWeapon* weapon =
            first ? first->GetGameObject().GetComponent<EnemyRandomWeapon>() : nullptr) {
      weapon->ReleaseWeapon();
      return true;
    }
  }
  return false;
}

// Hand 1 is the right arm, 2 the left and 0 both; another id does nothing. The death passes 0 and
// 0, which searches both arms from the top.
void Enemy::CheckWeapon(int strIndex, int handId) {
  switch (handId) {
    case 0:
      WalkArm(handR, strIndex);
      WalkArm(handL, strIndex);
      break;
    case 1:
      WalkArm(handR, strIndex);
      break;
    case 2:
      WalkArm(handL, strIndex);
      break;
    default:
      break;
  }
}

void Enemy::Play(const engine::AudioClipPtr& clip) {
  engine::AudioSource* voice = audioSource.Get();
  if (!voice) return;
  voice->SetClip(clip);
  // A root hit changes the pitch of this same source, so each new clip starts again from normal
  // pitch.
  voice->SetPitch(1);
  voice->Play();
}

// Id 1 draws from the hit clips and 2 from the death clips; any other id plays one fixed clip
// shared through the audio manager.
void Enemy::HitSfx(int ID) {
  if (ID == 1 || ID == 2) {
    const ClipList& clips = Clips(enemyData, ID == 1 ? &EnemyData::HitSFX : &EnemyData::DeadSFX);
    if (const engine::AudioClipPtr* clip = Pick(clips, static_cast<int>(clips.size()))) Play(*clip);
    return;
  }
  if (AudioManager::instance) Play(AudioManager::instance->GetAudio(kHeadShotClip));
}

// The flag lets a blast act once, however many times it reaches this enemy. The controller takes
// the impact before the death starts, because the death disables it.
void Enemy::MassiveImpact() {
  hitOrPushed = true;
  if (_barrelImpact) return;
  _barrelImpact = true;
  if (engine::AudioSource* voice = audioSource.Get()) voice->Stop();
  if (APRController* controller = apr.Get()) controller->BarrelImpact();
  StartDead();
}

// `dead` is set before the first wait, so a second start ends at once even while this one is still
// waiting. The controller is asked for the ragdoll before it is disabled.
engine::Routine Enemy::Dead() {
  if (dead) co_return;
  if (!isBoss) CatchUp();
  dead = true;
  CheckWeapon(0, 0);
  if (APRController* controller = apr.Get()) controller->ActivateRagdoll();
  ToggleMaterial(0, static_cast<int>(renderers.size()));
  if (APRController* controller = apr.Get()) {
    controller->SetEnabled(false);
    // BossActions reads this flag as well, so a boss killed during its leap gets no further jump
    // calls.
    controller->dead = true;
  }
  co_await engine::WaitForSeconds(kReportDelay);
  if (GameManager* game = GameManager::instance) {
    game->KillOneEnemy(enemyData ? enemyData->EnemyID : 0);
    game->AutoRunThis(_PositionIndex);
  }
  // Counted from the death, the report comes at 1 second, the bounces at about 1.5, 3, 4.5, 6 and
  // 7.5, and the removal at 8.
  InvokeRepeating([this] { ForceTEST(); }, kBounceStart, kBouncePeriod);
  co_await engine::WaitForSeconds(kRemoveDelay);
  // Its bindings outlive it in the pool, for the next hits.
  if (BindingPool* pool = BindingPool::instance) pool->ReturnAllUnder(GetGameObject());
  engine::Destroy(&GetGameObject());
}

void Enemy::CatchUp() {
  const Rigidbody* body = At(rb, EnemyBody::kBody);
  if (!body) return;
  GameObject* part = &body->GetGameObject();
  // The heights run from -1.5 to 0 in steps of 0.5, giving four separate bindings on the same
  // part.
  for (float height : kTieUpHeights)
    LockedRope::Bind(FullLockTemplate, FullLockKind, part, height, engine::Color::Red(), true);
  const ObjectPooler* pool = ObjectPooler::Instance();
  if (GameObject* effect = pool ? pool->GetObject(ObjectPooler::kTieUpEffect) : nullptr) {
    effect->GetTransform().SetPosition(body->GetTransform().Position());
    effect->SetActive(true);
  }
}

// An impulse acts at once and is not scaled by the step length, which suits a single push every
// 1.5 seconds.
void Enemy::ForceTEST() {
  if (Rigidbody* body = At(rb, EnemyBody::kBody))
    body->AddForce(Vec3::Up() * kBounceImpulse, engine::ForceMode::Impulse);
}

// The range excludes `en`. A negative start counts as 0, and indices past the list are skipped, so
// a too large `en` does no harm.
void Enemy::ToggleMaterial(int st, int en) {
  for (int k = std::max(st, 0); k < en; ++k) {
    engine::Renderer* renderer = At(renderers, static_cast<size_t>(k));
    if (!renderer) continue;
    // The part's own instances (made at the start): greying one enemy leaves the rest of its kind alone.
    const size_t materials = renderer->InstancedMaterials().size();
    for (size_t m = 0; m < materials; ++m)
      engine::Tweens::MaterialColor(*renderer, static_cast<uint32_t>(m), kGrey, kGreyTime);
  }
}

// The returned list is ignored on purpose: asking for it is what makes the instances.
void Enemy::InstanceMaterials() {
  // Made now rather than at the death, so that the death's greying copies nothing mid-play.
  for (const auto& handle : renderers)
    if (engine::Renderer* renderer = handle.Get()) renderer->InstancedMaterials();
}

void Enemy::PrepareVoice() {
  // The head's source plays the enemy's cries, a clip at a time: its voice is made now, not at the first.
  engine::AudioSource* voice = audioSource.Get();
  const ClipList& yells = Clips(enemyData, &EnemyData::YellingSFX);
  if (!voice || yells.empty()) return;
  // A clip already on the source is kept; the first yell only fills an empty one.
  if (!voice->Clip()) voice->SetClip(yells.front());
  voice->Prepare();
}

void Enemy::PrepareHoldJoints() {
  const APRController* controller = apr.Get();
  if (!controller) return;
  // Room for the stocked joints is added to what each hand holds now: 4 components reserve 6, so
  // attaching both does not grow the list during play.
  for (const auto& hand : {controller->RightHand, controller->LeftHand})
    if (Rigidbody* body = hand.Get())
      body->GetGameObject().ReserveComponents(body->GetGameObject().Components().size() + kStockedHolds);
  for (auto& stock : holdJoints_) {
    // Clearing first keeps each side at exactly `kStockedHolds` joints if this runs again.
    stock.clear();
    for (size_t k = 0; k < kStockedHolds; ++k) stock.push_back(std::make_unique<engine::ConfigurableJoint>());
  }
}

void Enemy::ReserveBindingRoom() {
  // A binding hangs from the parent of the part it holds: room for a few on each, made now, not at a hit.
  for (const auto& handle : rb)
    if (const Rigidbody* body = handle.Get())
      if (engine::Transform* parent = body->GetTransform().Parent())
        parent->ReserveMoreChildren(kBindingsPerPart);
}

// Even without a delay the change waits for the next frame. The root is left out by its tag.
// Passing true makes the parts kinematic and destroys their boxes; passing false later frees the
// parts but does not bring the boxes back.
engine::Routine Enemy::ToggleBodies(int st, int en, bool toggle, float delay) {
  if (delay > 0)
    co_await engine::WaitForSeconds(delay);
  else
    co_await engine::NextFrame();
  for (int k = std::max(st, 0); k < en; ++k) {
    Rigidbody* body = At(rb, static_cast<size_t>(k));
    if (!body || body->GetGameObject().CompareTag(EnemyBody::kRootTag)) continue;
    body->SetKinematic(toggle);
    if (toggle)
      if (engine::BoxCollider* collider = At(colliders, static_cast<size_t>(k))) engine::Destroy(collider);
  }
}

// The pose, the pursuit and this component are switched together, so none of them runs on without
// the others.
void Enemy::ToggleApr(bool status) {
  if (APRController* controller = apr.Get()) controller->SetEnabled(status);
  if (FollowPlayer* follow = GetGameObject().GetComponent<FollowPlayer>()) follow->SetEnabled(status);
  SetEnabled(status);
}

void Enemy::StartFallWatch() {
  // Two entry points lead here. A second repeating check would count water twice as fast, so only
  // the first call starts one.
  if (initFalling) return;
  initFalling = true;
  InvokeRepeating([this] { IsGrounded(); }, kFallCheckStart, kFallCheckPeriod);
}

void Enemy::InAirBeforeFollow() {
  StartFallWatch();
}

void Enemy::IsGrounded() {
  if (falling || dead) return;
  const GameObject* pelvis = root.Get();
  if (!pelvis) return;
  // A probe that hits nothing leaves the count as it was; only a surface other than water resets
  // it.
  if (!engine::Physics::Raycast(pelvis->GetTransform().Position(), Vec3::Down(), hit, kFallProbeLength,
                                fallLayer))
    return;
  if (!hit.collider || hit.collider->GetGameObject().Name() != WATER) {
    fallTest = 0;
    return;
  }
  // Ten water answers at 0.1 second intervals make about a second over water. Seven of them
  // followed by one solid surface start again from 0, so passing over a narrow gap does not count
  // as a fall.
  if (++fallTest != kWaterChecks) return;
  falling = true;
  fellOff = true;
  // The enemy's own voice stops because the cube created below carries the scream. The fall sets
  // flags here but does not start the death.
  if (engine::AudioSource* voice = audioSource.Get()) voice->Stop();
  if (fallingCube && Head) {
    fallCube = engine::Instantiate(fallingCube);
    fallCube->GetTransform().SetPositionAndRotation(Head->GetTransform().Position(),
                                                    engine::Quat::Identity());
  }
  DoEmote(kWaterEmote);
  if (FallingSoundCube* scream = fallCube ? fallCube->GetComponent<FallingSoundCube>() : nullptr)
    scream->Init(GetGameObject().GetComponent<BossActions>() != nullptr);
}

// Compares the head's position with that of a second ago, not with the starting point. Four slow
// seconds in a row kill the enemy: steps of 0.4 count as stuck although they add up to 1.6, while
// a single step of 0.6 sets the count back to 0.
engine::Routine Enemy::CantMoveCheck() {
  auto headPosition = [this] { return Head ? Head->GetTransform().Position() : Vec3::Zero(); };
  Vec3 last = headPosition();
  int stuck = 0;
  while (true) {
    co_await engine::WaitForSeconds(1);
    const Vec3 now = headPosition();
    // A stunned enemy stands still by design and walks on afterwards: its stun is not being stuck.
    const APRController* controller = apr.Get();
    const bool stunned = controller && controller->inStress;
    stuck = !stunned && Vec3::Distance(now, last) < kStuckDistance ? stuck + 1 : 0;
    last = now;
    if (stuck >= kStuckChecks) {
      if (!dead) StartDead();
      co_return;
    }
  }
}

void Enemy::InitFollow() {
  // Frees the parts for the chase from the next frame on, so the calls below run while they are
  // still in their former state.
  StartRoutine(ToggleBodies(0, EnemyBody::kPartCount, false, 0));
  Yelling();
  StartFallWatch();
  StartRoutine(CantMoveCheck());
}

void Enemy::Yelling() {
  if (dead || falling) return;
  const ClipList& clips = Clips(enemyData, &EnemyData::YellingSFX);
  const int count = static_cast<int>(clips.size());
  // With more than one clip the last is left out: of 4, one of the first 3 is picked. A lone clip
  // is still used.
  if (const engine::AudioClipPtr* clip = Pick(clips, count > 1 ? count - 1 : count)) Play(*clip);
  // Each yell of this kind books the next one 5 to 7 whole seconds ahead. The chain ends by
  // itself, since a dead or falling enemy returns above before booking again.
  if (enemyData && enemyData->EnemyID == EnemyData::kShouter)
    Invoke([this] { Yelling(); }, static_cast<float>(engine::Random::Global().Range(5, 8)));
}

// Never cuts off a clip that is still playing, and unlike Yelling draws from the whole set, the
// last clip included.
void Enemy::BossYell() {
  const engine::AudioSource* voice = audioSource.Get();
  if (dead || (voice && voice->IsPlaying())) return;
  const ClipList& clips = Clips(enemyData, &EnemyData::YellingSFX);
  if (const engine::AudioClipPtr* clip = Pick(clips, static_cast<int>(clips.size()))) Play(*clip);
}

}  // namespace game
