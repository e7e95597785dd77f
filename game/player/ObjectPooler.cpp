/*
 * Builds every pool up front and hands out copies by searching for an inactive one. No list of
 * used copies is kept: the active flag alone tells. The four vectors are parallel, indexed by pool
 * id.
 */
#include "game/player/ObjectPooler.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace game {

ObjectPooler* ObjectPooler::instance = nullptr;

void ObjectPooler::Awake() {
  instance = this;
  GetGameObject().GetScene().ClearOnUnload(instance);
}

void ObjectPooler::Init() {
  _objectsPools.clear();
  for (size_t k = 0; k < _parents.size(); ++k) {
    _objectsPools.emplace_back();
    for (int n = 0; n < amount.at(k); ++n) {
      engine::GameObject* copy = MakeCopy(static_cast<int>(k));
      _objectsPools[k].emplace_back(copy);
      engine::GameObject* parent = _parents[k].Get();
      copy->GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, true);
    }
  }
}

engine::GameObject* ObjectPooler::GetObject(int id) const {
  const auto& pool = _objectsPools.at(static_cast<size_t>(id));
  // A negative amount counts as zero here, as a plain cast would turn it into a huge size.
  const size_t count =
      std::min(pool.size(), static_cast<size_t>(std::max(amount.at(static_cast<size_t>(id)), 0)));
  for (size_t n = 0; n < count; ++n)
    if (engine::GameObject* copy = pool[n].Get(); copy && !copy->ActiveSelf()) return copy;
  return nullptr;
}

void ObjectPooler::ResizePoolSize(int id) {
  auto& pool = _objectsPools.at(static_cast<size_t>(id));
  for (int n = 0; n < kGrowth; ++n) pool.emplace_back(MakeCopy(id));
  // GetObject searches only the first amount[id] entries, so the count must grow along with the
  // pool: 10 becomes 15.
  amount.at(static_cast<size_t>(id)) += kGrowth;
}

engine::GameObject* ObjectPooler::MakeCopy(int id) const {
  engine::GameObject* copy = engine::Instantiate(objectTemplate.at(static_cast<size_t>(id)));
  // Inactive means free, so a new copy can be handed out at once.
  copy->SetActive(false);
  return copy;
}

}  // namespace game
