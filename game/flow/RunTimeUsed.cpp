#include "game/flow/RunTimeUsed.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

RunTimeUsed* RunTimeUsed::Instance = nullptr;

void RunTimeUsed::Awake() {
  if (Instance && Instance != this) {
    engine::Destroy(&GetGameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(&GetGameObject());
}

void RunTimeUsed::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace game
