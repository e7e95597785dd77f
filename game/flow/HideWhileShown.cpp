/*
 * Enabling switches off the covered objects that are active and lists them; disabling switches on
 * only those listed and empties the list.
 */
#include "game/flow/HideWhileShown.h"

namespace game {

void HideWhileShown::OnEnable() {
  hidden_.clear();
  for (const auto& ref : covered)
    if (engine::GameObject* o = ref.Get(); o && o->ActiveSelf()) {
      o->SetActive(false);
      hidden_.push_back(ref);
    }
}

void HideWhileShown::OnDisable() {
  for (const auto& ref : hidden_)
    if (engine::GameObject* o = ref.Get()) o->SetActive(true);
  hidden_.clear();
}

}  // namespace game
