/*
 * Keeps a level's counters and turns kills into progress. InitEnFloor builds the floor tables,
 * InitDic adds an enemy to a floor and AutoRunThis takes one off; the last one on a floor starts a
 * delay, after which the player's walker is told. KillOneEnemy counts towards the level's total
 * and feeds the power meter, which PowerUse drains and the save manager carries from one scene to
 * the next. Hit and barrel effects are pooled objects, placed first and then switched on.
 */
#include "game/flow/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/tween/ObjectTweens.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/EnemyData.h"
#include "game/feedback/AudioManager.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/flow/UiManager.h"
#include "game/player/ObjectPooler.h"
#include "game/player/PlayerMovement.h"
#include "game/progression/PlayerManager.h"

namespace game {

GameManager* GameManager::instance = nullptr;

namespace {
constexpr int kRopeCount = PlayerManager::kRopeCount;
constexpr int kLoseClip = 20;
constexpr int kPowerClip = 18;
constexpr int kTargetFrameRate = 60;
constexpr size_t kEffectParticleSystems = 16;
constexpr float kFloorReleaseDelay = 1;
constexpr float kBarTime = 0.1f;
constexpr float kBarBounce = 1.1f;

void Play(int clip) {
  if (AudioManager::instance) AudioManager::instance->Play(clip);
}

// Callers must test for null, which is the answer when the scene has no pooler.
engine::GameObject* FreeCopy(int poolId) {
  return ObjectPooler::instance ? ObjectPooler::instance->GetObject(poolId) : nullptr;
}

// At `at`, turned half a turn about its own up axis.
void PlaceFacingBack(engine::GameObject& effect, const engine::GameObject& at) {
  const engine::Transform& t = at.GetTransform();
  effect.GetTransform().SetPositionAndRotation(t.Position(), t.Rotation() * engine::Quat::Euler(0, 180, 0));
}
}  // namespace

void GameManager::Awake() {
  instance = this;
  GetGameObject().GetScene().ClearOnUnload(instance);
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  // Room made ahead, so that filling the list for an effect of up to 16 particle systems need not
  // allocate during play.
  effectParticles_.reserve(kEffectParticleSystems);
}

void GameManager::Start() {
  Power = false;
  EnemyDown = 0;
  RopeForcePower = kMinimumRopeForce;
  NormalPower = kMinimumRopeForce;
}

void GameManager::Init() {
  Power = false;
  EnemyDown = 0;
}

void GameManager::InitEnFloor(int len) {
  if (InitFloor) return;
  InitFloor = true;
  // Every floor starts empty and open; InitDic then closes those that receive an enemy.
  for (int k = 0; k < len; ++k) EnemyOnFloor.emplace(k, 0);
  MoveOnNext.assign(static_cast<size_t>(len), true);
}

void GameManager::InitDic(int _indexPos) {
  // InitEnFloor must have run first with a length above this index: the map would create a missing
  // floor by itself, but at() throws for an index outside MoveOnNext.
  EnemyOnFloor[_indexPos] += 1;
  MoveOnNext.at(static_cast<size_t>(_indexPos)) = false;
}

void GameManager::AutoRunThis(int _posIndex) {
  EnemyOnFloor[_posIndex] -= 1;
  // Only the step to exactly zero opens the floor: with two enemies the first call leaves 1 and
  // returns, and the second opens it and starts the delay.
  if (EnemyOnFloor[_posIndex] != 0) return;
  MoveOnNext.at(static_cast<size_t>(_posIndex)) = true;
  StartRoutine(delayAutoRun(_posIndex));
}

engine::Routine GameManager::delayAutoRun(int _posIndex) {
  // Real time: the floor is released even while the game is paused.
  co_await engine::WaitForSecondsRealtime(kFloorReleaseDelay);
  // Looked up after the wait, since the walker may have been replaced or destroyed in the
  // meantime.
  if (PlayerMovement* walker = playerMovement.Get()) walker->CheckAutoRun(_posIndex);
}

void GameManager::KillOneEnemy(int _enemID) {
  EnemyDown = static_cast<uint16_t>(EnemyDown + 1);
  // Finish is set on the kill that makes the counts equal, so TotalEnemy has to be final before
  // the last enemy falls.
  if (TotalEnemy == EnemyDown)
    if (PlayerMovement* walker = playerMovement.Get()) walker->Finish = true;
  PowerUp(_enemID);
}

void GameManager::LoseGame() {
  // Later calls in the same level do nothing, so the sound and the finish screen come once.
  if (loseGame) return;
  if (AudioManager::instance) AudioManager::instance->Play(kLoseClip);
  loseGame = true;
  if (UiManager::instance) UiManager::instance->LevelFinish(2);
}

void GameManager::HitDeadPrt(const ObjectRef& hitPoint, int id, engine::Color c, bool skeleton) {
  engine::GameObject* effect = FreeCopy(id);
  const engine::GameObject* at = hitPoint.Get();
  if (!effect || !at) return;
  PlaceFacingBack(*effect, *at);
  // The hit effect is made of particles, not of a mesh: the rope's colour goes to the particles it emits.
  effect->GetComponentsInChildren(effectParticles_, true);
  for (engine::ParticleSystem* particles : effectParticles_) particles->SetStartColor(c);
  // Switched on last, so that it starts at its new place and in its new colour.
  effect->SetActive(true);
  if (!skeleton) return;
  if (engine::GameObject* dust = FreeCopy(ObjectPooler::kSkeletonEffect)) {
    PlaceFacingBack(*dust, *at);
    dust->SetActive(true);
  }
}

void GameManager::BarrelEXP(const ObjectRef& t, bool Pro) {
  const engine::GameObject* barrel = t.Get();
  if (!barrel) return;
  engine::GameObject* blast =
      FreeCopy(Pro ? ObjectPooler::kStrongBarrelExplosion : ObjectPooler::kBarrelExplosion);
  if (!blast) return;
  blast->GetTransform().SetPosition(barrel->GetTransform().Position());
  blast->SetActive(true);
}

void GameManager::UpdateColor(const IntBoolMap& _projectiles) {
  RopeColors.clear();
  // Colours are added in rising rope id, and an id missing from the map counts as not owned: {0:
  // true, 2: true, 3: false} gives the colours of ropes 0 and 2. AllColor needs an entry for each
  // owned id, or at() throws.
  for (int k = 0; k < kRopeCount; ++k) {
    auto it = _projectiles.find(k);
    if (it != _projectiles.end() && it->second) RopeColors.push_back(AllColor.at(static_cast<size_t>(k)));
  }
}

void GameManager::Upgrade(float _newPower) {
  // The force has a floor of 30: an upgrade to 25 gives 30, one to 45 gives 45.
  RopeForcePower = NormalPower = _newPower < kMinimumRopeForce ? kMinimumRopeForce : _newPower;
}

void GameManager::PowerUp(int _enemID) {
  // Kills add nothing while strong shots are armed, nor once the meter is full.
  if (Power || SpecialPower) return;
  if (powerLeft >= kPowerMax) return;
  // The sum may pass the maximum until CheckPower caps it: 18 and an enemy worth 4 points make 22,
  // which becomes 20.
  powerLeft += _enemyData.at(static_cast<size_t>(_enemID))->Point;
  MoveBarTo(powerLeft);
  CheckPower();
}

void GameManager::CheckPower() {
  if (powerLeft < kPowerMax) return;
  if (UiManager::instance) UiManager::instance->HasPower();
  // The bar was already sent to the uncapped sum; its own maximum holds it at full.
  powerLeft = kPowerMax;
  BounceBar();
  Play(kPowerClip);
}

void GameManager::PowerUse() {
  powerLeft -= kPowerShotCost;
  MoveBarTo(powerLeft);
  // A full meter of 20 goes to 14, 8 and 2, and the fourth shot takes it to -4: that shot resets
  // it to zero, disarms it and brings back the normal force.
  if (powerLeft > 0) return;
  powerLeft = 0;
  Power = false;
  SpecialPower = false;
  RopeForcePower = NormalPower;
  if (UiManager::instance) UiManager::instance->ChangePowerSprite(0);
}

void GameManager::LoadPower() {
  const SaveOrLoadManager* profile = SaveOrLoadManager::instance;
  if (!profile) return;
  const int32_t stored = profile->PowerLeft();
  // A negative value counts as nothing stored and leaves the meter as it is. A stored full meter
  // goes through CheckPower, so the UI is told of it again in the new scene.
  if (stored < 0) return;
  powerLeft = stored;
  MoveBarTo(powerLeft);
  CheckPower();
}

void GameManager::SavePower() {
  if (SaveOrLoadManager::instance) SaveOrLoadManager::instance->SetPowerLeft(powerLeft);
}

// Fills the meter without going through CheckPower: the full value is handed to the save manager
// at once, the bar jumps instead of sliding, and the power sound is not played.
void GameManager::TakeSpecialPower() {
  if (SaveOrLoadManager::instance) SaveOrLoadManager::instance->SetPowerLeft(kPowerMax);
  if (engine::ui::Slider* bar = PowerBar.Get()) bar->SetValue(kPowerMax);
  powerLeft = kPowerMax;
  HasExpPower = true;
  if (UiManager* ui = UiManager::instance) ui->HasPower();
  BounceBar();
  if (UiManager* ui = UiManager::instance) ui->ChangePowerSprite(1);
}

void GameManager::MoveBarTo(int32_t value) {
  engine::ui::Slider* bar = PowerBar.Get();
  if (!bar) return;
  engine::Tweens::ToOn(
      *bar, [bar = PowerBar] { return bar->Value(); }, [bar = PowerBar](float v) { bar->SetValue(v); },
      static_cast<float>(value), kBarTime);
}

void GameManager::BounceBar() {
  if (engine::ui::Slider* bar = PowerBar.Get())
    engine::Tweens::Scale(bar->GetTransform(), kBarBounce, kBarTime)
        ->SetEase(engine::Ease::InOutExpo)
        ->SetLoops(2, engine::LoopType::Yoyo);
}

}  // namespace game
