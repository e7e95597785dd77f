/*
 * Switches the level's canvas between the offer's camera and the normal one, skipping handles that
 * are empty. ChangeCam hides the in-play screen, and DisThis does not bring it back.
 */
#include "game/flow/TakeNewGun.h"

#include "engine/core/Scene.h"

namespace game {

TakeNewGun* TakeNewGun::Instance = nullptr;

void TakeNewGun::Awake() {
  Instance = this;
  GetGameObject().GetScene().ClearOnUnload(Instance);
}

void TakeNewGun::ChangeCam() {
  if (engine::GameObject* screen = gameplay.Get()) screen->SetActive(false);
  for (int k : {kOfferCamera, kOfferedGun})
    if (engine::GameObject* child = engine::ChildOf(&GetGameObject(), k)) child->SetActive(true);
  if (engine::ui::Canvas* canvas = _canvas.Get()) {
    canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(_newItemCamera.Get());
  }
}

void TakeNewGun::DisThis() {
  if (engine::ui::Canvas* canvas = _canvas.Get()) {
    canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    canvas->SetWorldCamera(_normalCam.Get());
  }
  // Takes the two child views down with it, so they need no calls of their own.
  GetGameObject().SetActive(false);
}

}  // namespace game
