#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class PlayerMovement;
struct EnemyData;

// The state of the level being played: the enemy count, the floors of the route that still hold living
// enemies, the loss, the pause flag, the rope force and the rope colours; it places the hit and barrel
// effects. The power meter lives here too: kills fill it, a full meter arms a few strong shots.
class GameManager : public engine::Component {
 public:
  using IntBoolMap = std::map<int32_t, bool>;
  using ObjectRef = engine::Handle<engine::GameObject>;

  static GameManager* instance;
  static constexpr float kMinimumRopeForce = 30;
  // The power meter: its maximum, what one armed shot costs and the rope force while armed.
  static constexpr int32_t kPowerMax = 20;
  static constexpr int32_t kPowerShotCost = 6;
  static constexpr float kArmedRopeForce = 90;
  // The animation id of the super power button's pulse.
  static constexpr int kPowerPulseId = 23;

  float RopeForcePower = 0;
  float NormalPower = 0;
  bool loseGame = false;
  std::vector<std::shared_ptr<const EnemyData>> _enemyData;
  uint16_t EnemyDown = 0;
  std::vector<engine::Color> AllColor;
  std::vector<engine::Color> RopeColors;
  int32_t TotalEnemy = 0;
  bool pause = false;
  std::map<int, int> EnemyOnFloor;
  std::vector<bool> MoveOnNext;
  bool InitFloor = false;
  // The active player's route walker; set by the walker itself and at play start.
  engine::Handle<PlayerMovement> playerMovement;

  // The power meter.
  bool Power = false;
  bool SpecialPower = false;
  int32_t powerLeft = 0;
  bool HasExpPower = false;
  engine::Handle<engine::ui::Slider> PowerBar;

  void Awake() override;
  void Start() override;

  void Init();
  // Only the first call in a scene builds the tables: a player object that starts later changes nothing.
  void InitEnFloor(int len);
  void InitDic(int _indexPos);
  void AutoRunThis(int _posIndex);
  void KillOneEnemy(int _enemID);
  void LoseGame();
  // The coloured hit effect of pool `id` at `hitPoint`, turned to face back along the hit, and the
  // skeleton's bone dust with it.
  void HitDeadPrt(const ObjectRef& hitPoint, int id, engine::Color c, bool skeleton);
  void BarrelEXP(const ObjectRef& t, bool Pro);
  void UpdateColor(const IntBoolMap& _projectiles);
  void Upgrade(float _newPower);

  void PowerUp(int _enemID);
  void CheckPower();
  // Spends one armed shot; the shot that empties the meter already flies as a normal rope.
  void PowerUse();
  void LoadPower();
  void SavePower();
  void TakeSpecialPower();

 private:
  engine::Routine delayAutoRun(int _posIndex);
  void MoveBarTo(int32_t value);
  void BounceBar();

  std::vector<engine::ParticleSystem*> effectParticles_;  // HitDeadPrt's scratch list
};

}  // namespace game
