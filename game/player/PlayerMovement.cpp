/*
 * Drives the player along the waypoints and turns it to face its way or its enemies. Init collects
 * the route, and SetEnemyTargets fills the enemy lists and sets off the first leg. After that the
 * move flag decides everything: MovementStep walks while it is set, ReachPoint clears it, and a
 * clear floor or a call to MoveOn or CheckAutoRun sets it again. The index i names the waypoint
 * being walked to, so it is one past the last one reached.
 */
#include "game/player/PlayerMovement.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FollowPlayer.h"
#include "game/flow/GameManager.h"
#include "game/flow/UiManager.h"

namespace game {

using engine::ChildOf;

void PlayerMovement::Init() {
  MoveSpeed = kMoveSpeed;
  i = 0;
  audioSource = GetGameObject().GetComponent<engine::AudioSource>();

  engine::GameObject* parent = wayPointParent.Get();
  len = parent ? parent->GetTransform().ChildCount() : 0;
  // ReachPoint compares this with i after raising it: with 5 waypoints it is 4, so arriving at
  // index 3 finishes the level.
  _winLen = len - 1;
  waypoints.assign(static_cast<size_t>(len), nullptr);
  for (int k = 0; k < len; ++k) waypoints[static_cast<size_t>(k)] = ChildOf(parent, k);

  if (GameManager* game = GameManager::instance) {
    game->InitEnFloor(len);
    game->playerMovement = this;
  }
  InvokeRepeating([this] { IsGrounded(); }, kGroundCheckStart, kGroundCheckPeriod);
  _ignoreDistance = kIgnoreDistance;
}

// Both enemy lists share one index, and enemyLen bounds the loop in SearchTarget, so the three
// must be rebuilt together.
void PlayerMovement::SetEnemyTargets() {
  const engine::GameObject* parent = _enemyParent.Get();
  enemyLen = parent ? parent->GetTransform().ChildCount() : 0;
  if (GameManager::instance) GameManager::instance->TotalEnemy = enemyLen;
  _enemys.assign(static_cast<size_t>(enemyLen), nullptr);
  _enemyBody.assign(static_cast<size_t>(enemyLen), nullptr);
  for (int k = 0; k < enemyLen; ++k) {
    engine::GameObject* enemy = ChildOf(parent, k);
    _enemys[static_cast<size_t>(k)] = enemy->GetComponent<Enemy>();
    // The second child is the part that distances and aim are measured to, rather than the enemy's
    // root object.
    _enemyBody[static_cast<size_t>(k)] = ChildOf(enemy, 1);
  }
  for (const auto& handle : _enemys)
    if (Enemy* enemy = handle.Get())
      if (FollowPlayer* follow = enemy->GetGameObject().GetComponent<FollowPlayer>()) follow->SetPlayer();
  StartRoutine(DelayedMoveOn(kSetOffDelay));
}

void PlayerMovement::DisEnemys() {
  if (engine::GameObject* parent = _enemyParent.Get()) parent->SetActive(false);
}

void PlayerMovement::MoveOn() {
  // At the end of the route there is no next waypoint, so the request is dropped.
  if (i < len) move = true;
}

// Starts the next leg only if the player already stands at waypoint posIndex: for 2, i must be 3.
// If the player is still on the way there, nothing happens here and ReachPoint decides on arrival
// from MoveOnNext.
void PlayerMovement::CheckAutoRun(int posIndex) {
  if (i == posIndex + 1 && i < len) move = true;
}

void PlayerMovement::ToggleEnemy(bool status) {
  for (const auto& handle : _enemys) {
    Enemy* enemy = handle.Get();
    if (!enemy) continue;
    // Only switching on touches the component itself; switching off leaves it enabled and passes
    // the status to ToggleApr alone.
    if (status) enemy->SetEnabled(true);
    enemy->ToggleApr(status);
  }
}

engine::Routine PlayerMovement::DelayedMoveOn(float delay) {
  co_await engine::WaitForSeconds(delay);
  // Checked after the wait, since i may have advanced meanwhile.
  if (i < len) move = true;
}

namespace {
bool Lost() {
  return GameManager::instance && GameManager::instance->loseGame;
}
}  // namespace

void PlayerMovement::Update() {
  if (Lost()) return;
  // Movement goes first so that looking sees this frame's move flag and waypoint index.
  MovementStep();
  LookingStep();
}

void PlayerMovement::MovementStep() {
  if (!move || i < 0 || i >= len) return;
  engine::Transform& t = GetTransform();
  if (const engine::GameObject* point = waypoints[static_cast<size_t>(i)].Get();
      point && engine::Vec3::Distance(t.Position(), point->GetTransform().Position()) <= kReachDistance)
    ReachPoint();
  // The step is taken even in the frame that reaches a waypoint, already towards the next one.
  if (i >= len) return;
  // Read again, because ReachPoint may have advanced i.
  const engine::GameObject* target = waypoints[static_cast<size_t>(i)].Get();
  if (!target) return;
  // At speed 16 a 0.02 s frame moves 0.32 units. MoveTowards does not overshoot, so the waypoint
  // is still met although a step is longer than the reach distance.
  t.SetPosition(engine::Vec3::MoveTowards(t.Position(), target->GetTransform().Position(),
                                          MoveSpeed * engine::Time::DeltaTime()));
}

void PlayerMovement::ReachPoint() {
  move = false;
  // Mutes the steps at once instead of waiting for the next IsGrounded check.
  if (audioSource) audioSource->SetVolume(0);
  const int reached = i;
  ++i;
  if (i == _winLen) {
    if (UiManager::instance) UiManager::instance->LevelFinish(1);
    return;
  }
  const GameManager* game = GameManager::instance;
  // A floor without an entry in MoveOnNext counts as clear, as does a level without a GameManager.
  const bool floorClear = !game || static_cast<size_t>(reached) >= game->MoveOnNext.size() ||
                          game->MoveOnNext[static_cast<size_t>(reached)];
  if (floorClear) StartRoutine(DelayedMoveOn(0));
}

void PlayerMovement::LookingStep() {
  if (!look) return;
  // Walking takes precedence over aiming: enemies are looked for only while the player stands.
  if (move) {
    TurnToWaypointAhead();
    return;
  }
  if (Finish) return;
  SearchTarget();
  if (const engine::GameObject* target = _enemyTarget.Get()) TurnToTarget(*target);
}

void PlayerMovement::TurnToWaypointAhead() {
  // Looks one waypoint beyond the one being walked to, so the turn into the next leg starts early.
  // On the last leg the rotation is left alone.
  if (i + 1 >= len) return;
  const engine::GameObject* ahead = waypoints[static_cast<size_t>(i + 1)].Get();
  if (!ahead) return;
  dir = ahead->GetTransform().Position() - GetTransform().Position();
  dir.y = 0;
  // A zero vector has no direction to turn to.
  if (dir == engine::Vec3::Zero()) return;
  TurnTowards(dir);
}

void PlayerMovement::SearchTarget() {
  _minDis = std::numeric_limits<float>::infinity();
  const engine::Vec3 position = GetTransform().Position();
  for (int k = 0; k < enemyLen; ++k) {
    const Enemy* enemy = _enemys[static_cast<size_t>(k)].Get();
    // Dead enemies stay in the list, so indices remain valid, and are passed over here.
    if (!enemy || enemy->dead) continue;
    const engine::GameObject* body = _enemyBody[static_cast<size_t>(k)].Get();
    if (!body) continue;
    _distance = engine::Vec3::Distance(position, body->GetTransform().Position());
    if (_distance < _minDis) {
      _minDis = _distance;
      // Written only when a living enemy is found; otherwise the previous target stays.
      _enemyTarget = _enemyBody[static_cast<size_t>(k)];
    }
  }
}

void PlayerMovement::TurnToTarget(const engine::GameObject& target) {
  const engine::Vec3 position = GetTransform().Position();
  const engine::Vec3 at = target.GetTransform().Position();
  if (engine::Vec3::Distance(position, at) > _ignoreDistance) return;
  // The height difference is kept, so the player also pitches up or down to the target.
  dir = at - position;
  TurnTowards(dir);
}

void PlayerMovement::TurnTowards(engine::Vec3 direction) {
  rot = engine::Quat::LookRotation(direction);
  engine::Transform& t = GetTransform();
  // Covers a fraction of the remaining angle: with rotSpeed 5 and a 0.02 s frame, a tenth. The
  // turn is fast at first and eases out.
  t.SetRotation(engine::Quat::Slerp(t.Rotation(), rot, rotSpeed * engine::Time::DeltaTime()));
}

// Runs on a timer, not from Update, so it still mutes the steps after a loss, when Update returns
// early.
void PlayerMovement::IsGrounded() {
  const bool ground = engine::Physics::Raycast(GetTransform().Position(), engine::Vec3::Down(),
                                               kGroundRayLength, groundLayer);
  // A loss ends the walk where it stands, and its steps with it.
  if (Lost()) move = false;
  if (audioSource) audioSource->SetVolume(ground && move ? 1.0f : 0.0f);
}

void PlayerMovement::OnTriggerEnter(engine::Collider& other) {
  if (other.GetGameObject().CompareTag(BoxTag)) engine::Destroy(&other.GetGameObject());
}

}  // namespace game
