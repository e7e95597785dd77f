/*
 * Keeps a stack of free copies for each kind: Fill stocks the stacks, Take pops from one and
 * Return pushes back. Copies in use are not tracked here, so whoever takes one must hand it back
 * under the same kind.
 */
#include "game/player/BindingPool.h"

#include <numeric>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/player/LockedRope.h"

namespace game {

BindingPool* BindingPool::instance = nullptr;

void BindingPool::Awake() {
  instance = this;
  GetGameObject().GetScene().ClearOnUnload(instance);
}

void BindingPool::Fill() {
  free_.assign(templates.size(), {});
  for (size_t kind = 0; kind < templates.size(); ++kind) {
    // A template with no matching amount gets no copies, and a negative amount counts as none.
    const int count = kind < amount.size() ? amount[kind] : 0;
    free_[kind].reserve(static_cast<size_t>(std::max(count, 0)));
    for (int n = 0; n < count; ++n) {
      engine::GameObject* copy = engine::Instantiate(templates[kind], &GetTransform());
      copy->SetActive(false);
      free_[kind].emplace_back(copy);
    }
  }
  found_.reserve(static_cast<size_t>(std::accumulate(amount.begin(), amount.end(), 0)));
}

engine::GameObject* BindingPool::Take(int kind) {
  if (kind < 0 || static_cast<size_t>(kind) >= free_.size()) return nullptr;
  auto& copies = free_[static_cast<size_t>(kind)];
  // A copy may have been destroyed while it lay here, so dead handles are dropped until a live one
  // turns up.
  while (!copies.empty()) {
    engine::GameObject* copy = copies.back().Get();
    copies.pop_back();
    if (copy) return copy;
  }
  return nullptr;
}

void BindingPool::Return(engine::GameObject& binding, int kind) {
  binding.SetActive(false);
  binding.GetTransform().SetParent(&GetTransform(), true);
  // Accepts a kind that Fill never saw by growing the list of stacks.
  if (static_cast<size_t>(kind) >= free_.size()) free_.resize(static_cast<size_t>(kind) + 1);
  free_[static_cast<size_t>(kind)].emplace_back(&binding);
}

void BindingPool::ReturnAllUnder(engine::GameObject& holder) {
  holder.GetComponentsInChildren(found_, true);
  for (LockedRope* rope : found_) rope->Release();
  found_.clear();
}

size_t BindingPool::FreeCount(int kind) const {
  return kind >= 0 && static_cast<size_t>(kind) < free_.size() ? free_[static_cast<size_t>(kind)].size() : 0;
}

}  // namespace game
