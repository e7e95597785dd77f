/*
 * Listens to the button on its own object and answers a press with a scale tween, a haptic and a
 * click sound. The press makes the button non-interactable before the tween starts, and the
 * tween's completion makes it interactable again.
 */
#include "game/flow/ButtonClick.h"

#include "engine/core/tween/ObjectTweens.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/VibrationManager.h"

namespace game {

void ButtonClick::Awake() {
  _myObject = &GetGameObject();
  _btn = GetGameObject().GetComponent<engine::ui::Button>();
  if (engine::ui::Button* button = _btn.Get())
    button->OnClick().AddListener([self = engine::Handle<ButtonClick>(this)] {
      if (self) self->Click();
    });
}

void ButtonClick::Click() {
  engine::ui::Button* button = _btn.Get();
  engine::GameObject* object = _myObject.Get();
  if (!button || !object) return;
  button->SetInteractable(false);
  engine::Transform& t = object->GetTransform();
  // The dip is measured from the y scale at the moment of the press: 1 goes to 0.8 and back, in
  // two loops of 0.1 seconds.
  _defScale = t.LocalScale().y;
  if (VibrationManager::instance) VibrationManager::instance->DoVibrate(kClickHaptic);
  // In real time, so that the pause button, pressed as the game freezes, can be pressed again to resume.
  engine::Tweens::Scale(t, _defScale - kDip, kDipTime)
      ->SetLoops(2, engine::LoopType::Yoyo)
      ->SetUpdate(true)
      ->OnComplete([btn = _btn] {
        if (engine::ui::Button* b = btn.Get()) b->SetInteractable(true);
      });
  if (!clicksfx && AudioManager::instance) AudioManager::instance->Play(kClickClip);
}

}  // namespace game
