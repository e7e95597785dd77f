#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

// For the objects that live for the whole run: the first instance takes the static slot and survives
// scene loads; a later copy (each level scene carries one) destroys its own object. False for a copy.
template <class T>
bool ClaimSurvivingSlot(T& self, T*& slot) {
  if (slot && slot != &self) {
    engine::Destroy(&self.GetGameObject());
    return false;
  }
  slot = &self;
  engine::DontDestroyOnLoad(&self.GetGameObject());
  return true;
}

template <class T>
void ReleaseSurvivingSlot(T& self, T*& slot) {
  if (slot == &self) slot = nullptr;
}

}  // namespace game
