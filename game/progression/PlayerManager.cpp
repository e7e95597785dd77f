/*
 * Keeps the selected player object, rope and gun upgrades, and writes changes through to the saved
 * profile when there is one. Init gathers the children, sets defaults, lays stored values over
 * them and only then shows the player and informs the other managers. A gun's id is also the index
 * of its player object among the children, so selecting a gun means activating another child. Init
 * has to run before GetPlayer, which reads that list.
 */
#include "game/progression/PlayerManager.h"

#include "engine/core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/flow/UiManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RopeGun.h"

namespace game {

PlayerManager* PlayerManager::Instance = nullptr;

void PlayerManager::Awake() {
  Instance = this;
  GetGameObject().GetScene().ClearOnUnload(Instance);
}

void PlayerManager::Init() {
  // Emptied first so that a repeated Init does not list the children twice; child order fixes
  // which id means which player.
  Players.clear();
  for (engine::Transform* child : GetTransform().Children()) Players.emplace_back(&child->GetGameObject());

  PlayerID = 0;
  ProjectileId = 0;
  PlayerGuns[0] = true;
  PlayerGunLevel = kDefaultGunLevel;
  PlayerGunFireDelay = kDefaultFireDelay;
  PlayerGunPower = kDefaultGunPower;
  PlayerProjectiles[0] = true;

  if (const SaveOrLoadManager* profile = SaveOrLoadManager::instance) {
    // A stored -1 means no value, so the default set above stays. The two ownership maps are
    // replaced whole, not merged with their defaults.
    if (int32_t id = profile->PlayerID(); id != -1) PlayerID = id;
    if (auto guns = profile->PlayerGuns()) PlayerGuns = std::move(*guns);
    if (auto ropes = profile->PlayerProjectile()) PlayerProjectiles = std::move(*ropes);
    if (int32_t level = profile->PlayerGunLevel(); level != -1) PlayerGunLevel = level;
    if (float delay = profile->PlayerGunFireDelay(); delay != -1.0f) PlayerGunFireDelay = delay;
    if (float power = profile->PlayerGunPower(); power != -1.0f) PlayerGunPower = power;
    if (int32_t rope = profile->PlayerProjectileID(); rope != -1) ProjectileId = rope;
  }

  ShowActivePlayer();
  if (GameManager::instance) GameManager::instance->UpdateColor(PlayerProjectiles);
  if (UiManager::instance) UiManager::instance->CheckCartChance();
}

engine::GameObject* PlayerManager::GetPlayer() const {
  // An id outside the child list, negative ones included, makes at() throw; a destroyed player
  // gives null instead.
  return Players.at(static_cast<size_t>(PlayerID)).Get();
}

void PlayerManager::AddMoreGun(int GunId) {
  PlayerGuns[GunId] = true;
  if (SaveOrLoadManager::instance) SaveOrLoadManager::instance->SetPlayerGuns(PlayerGuns);
}

void PlayerManager::AddMoreProjectile(int pID) {
  PlayerProjectiles[pID] = true;
  if (SaveOrLoadManager::instance) SaveOrLoadManager::instance->SetPlayerProjectile(PlayerProjectiles);
  if (GameManager::instance) GameManager::instance->UpdateColor(PlayerProjectiles);
}

void PlayerManager::ChangePlayerGun(int GunID) {
  SelectGun(GunID, true);
}

void PlayerManager::JustSelectGun(int GunID) {
  SelectGun(GunID, false);
}

// The choice takes effect in memory either way; `store` only decides whether it reaches the
// profile. All players are switched off first, so one at most ends up active.
void PlayerManager::SelectGun(int gunID, bool store) {
  PlayerID = gunID;
  for (const auto& player : Players)
    if (engine::GameObject* p = player.Get()) p->SetActive(false);
  if (store && SaveOrLoadManager::instance) SaveOrLoadManager::instance->SetPlayerID(PlayerID);
  ShowActivePlayer();
}

void PlayerManager::ShowActivePlayer() {
  engine::GameObject* player = GetPlayer();
  if (!player) return;
  player->SetActive(true);
  if (GamePlayCamera) {
    GamePlayCamera->SetFollow(&player->GetTransform());
    GamePlayCamera->SetLookAt(&player->GetTransform());
  }
  if (UiManager* ui = UiManager::instance) {
    // Each player object has its own movement and gun, so the UI must be pointed at the new ones
    // or it would keep driving those of the player just switched off.
    ui->playerMovement = player->GetComponent<PlayerMovement>();
    engine::GameObject* gun = engine::ChildOf(player, RopeGun::kPlayerChild);
    ui->_ropeGun = gun ? gun->GetComponent<RopeGun>() : nullptr;
  }
}

void PlayerManager::UpgradeGun() {
  SaveOrLoadManager* profile = SaveOrLoadManager::instance;
  bool changed = false;
  // Both limits are tested before stepping, so a value exactly on its limit still takes one more
  // step. Power and fire delay advance independently, and one may go on after the other has
  // stopped.
  if (PlayerGunPower <= kPowerCap) {
    PlayerGunPower += kPowerStep;
    if (profile) profile->SetPlayerGunPower(PlayerGunPower);
    changed = true;
  }
  if (PlayerGunFireDelay >= kFireDelayFloor) {
    PlayerGunFireDelay += kFireDelayStep;
    if (profile) profile->SetPlayerGunFireDelay(PlayerGunFireDelay);
    changed = true;
  }
  // With both at their limits the level neither rises nor is saved.
  if (!changed) return;
  ++PlayerGunLevel;
  if (profile) profile->SetPlayerGunLevel(PlayerGunLevel);
}

bool PlayerManager::HasThisGun(int gunID) const {
  // find() leaves the map untouched, where operator[] would insert an entry; an unknown id counts
  // as not owned.
  auto it = PlayerGuns.find(gunID);
  return it != PlayerGuns.end() && it->second;
}

void PlayerManager::SelectRope(int pID, bool save) {
  // Projectiles read this id when activated, so a rope already in flight keeps its colour.
  ProjectileId = pID;
  if (save && SaveOrLoadManager::instance) SaveOrLoadManager::instance->SetPlayerProjectileID(pID);
}

}  // namespace game
