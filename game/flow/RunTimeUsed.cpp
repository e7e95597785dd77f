/*
 * Hands creation and destruction to the surviving-slot helpers, with the static Instance as the
 * slot they share.
 */
#include "game/flow/RunTimeUsed.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/SurvivingSlot.h"

namespace game {

RunTimeUsed* RunTimeUsed::Instance = nullptr;

void RunTimeUsed::Awake() {
  ClaimSurvivingSlot(*this, Instance);
}

void RunTimeUsed::OnDestroy() {
  ReleaseSurvivingSlot(*this, Instance);
}

}  // namespace game
