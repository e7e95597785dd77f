#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

namespace game {

class PlayerMovement;
struct EnemyData;

// The state of the level being played: the enemy count, the floors of the route that still hold living
// enemies, the loss, the pause flag, the rope force and the rope colours. The power meter lives here too.
class GameManager : public engine::Component {
 public:
  using IntBoolMap = std::map<int32_t, bool>;

  static GameManager* instance;
  static constexpr float kMinimumRopeForce = 30;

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
  void UpdateColor(const IntBoolMap& _projectiles);
  void Upgrade(float _newPower);
  void SavePower();
};

}  // namespace game
