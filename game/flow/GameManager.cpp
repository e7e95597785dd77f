#include "game/flow/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/feedback/AudioManager.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/flow/UiManager.h"

namespace game {

GameManager* GameManager::instance = nullptr;

namespace {
constexpr int kRopeCount = 8;
constexpr int kLoseClip = 20;
constexpr int kTargetFrameRate = 60;
}  // namespace

void GameManager::Awake() {
  instance = this;
  GetGameObject().GetScene().ClearOnUnload(instance);
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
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
  for (int k = 0; k < len; ++k) EnemyOnFloor.emplace(k, 0);
  MoveOnNext.assign(static_cast<size_t>(len), true);
}

void GameManager::InitDic(int _indexPos) {
  EnemyOnFloor[_indexPos] += 1;
  MoveOnNext.at(static_cast<size_t>(_indexPos)) = false;
}

void GameManager::AutoRunThis(int _posIndex) {
  EnemyOnFloor[_posIndex] -= 1;
  if (EnemyOnFloor[_posIndex] != 0) return;
  MoveOnNext.at(static_cast<size_t>(_posIndex)) = true;
  // The route walker's walk-on, 1 s of real time later, is started here once the walker exists.
}

void GameManager::KillOneEnemy(int) {
  EnemyDown = static_cast<uint16_t>(EnemyDown + 1);
  // Reaching TotalEnemy sets the route walker's Finish flag, and each kill fills the power meter; both
  // join here with the walker and the meter.
}

void GameManager::LoseGame() {
  if (loseGame) return;
  if (AudioManager::instance) AudioManager::instance->Play(kLoseClip);
  loseGame = true;
  if (UiManager::instance) UiManager::instance->LevelFinish(2);
}

void GameManager::UpdateColor(const IntBoolMap& _projectiles) {
  RopeColors.clear();
  for (int k = 0; k < kRopeCount; ++k) {
    auto it = _projectiles.find(k);
    if (it != _projectiles.end() && it->second) RopeColors.push_back(AllColor.at(static_cast<size_t>(k)));
  }
}

void GameManager::Upgrade(float _newPower) {
  RopeForcePower = NormalPower = _newPower < kMinimumRopeForce ? kMinimumRopeForce : _newPower;
}

void GameManager::SavePower() {
  if (SaveOrLoadManager::instance) SaveOrLoadManager::instance->SetPowerLeft(powerLeft);
}

}  // namespace game
