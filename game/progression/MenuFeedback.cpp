/*
 * Offers a colour flash, a sound and a vibration as plain calls; the last two do nothing when
 * their manager is absent, so callers need no checks.
 */
#include "game/progression/MenuFeedback.h"

#include "engine/core/tween/ObjectTweens.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/VibrationManager.h"

namespace game::MenuFeedback {

void Flash(engine::ui::Graphic& graphic, engine::Color color, float duration) {
  engine::Handle<engine::ui::Graphic> h(&graphic);
  // The duration covers one way only: two yoyo loops of 0.2 s make a flash of 0.4 s.
  engine::Tweens::ToOn(
      graphic.GetGameObject(), [h] { return h->GetColor(); }, [h](engine::Color c) { h->SetColor(c); }, color,
      duration)
      ->SetLoops(2, engine::LoopType::Yoyo);
}

void PlayClip(int clip) {
  if (AudioManager::instance) AudioManager::instance->Play(clip);
}

void Vibrate(int haptic) {
  if (VibrationManager::instance) VibrationManager::instance->DoVibrate(haptic);
}

}  // namespace game::MenuFeedback
