#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/BlockPool.h"
#include "engine/core/tween/Sequence.h"
#include "engine/core/tween/TweenManager.h"
#include "engine/core/tween/ValueTween.h"

// Making tweens and controlling them by id; every tween made here plays in TweenManager::Instance().
namespace engine::Tweens {

// Tweens what `getter` reads to `endValue` over `duration` seconds through `setter`. The value type is
// what the getter returns: float, int (rounded), Vec2, Vec3, Color or Quat (slerp). The start value is
// read when the tween starts.
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
std::shared_ptr<ValueTween<T>> To(Getter getter, Setter setter, std::type_identity_t<T> endValue,
                                  float duration) {
  auto tween = std::allocate_shared<ValueTween<T>>(
      PoolAllocator<ValueTween<T>>(), typename ValueTween<T>::Getter(std::move(getter)),
      typename ValueTween<T>::Setter(std::move(setter)), endValue, duration);
  TweenManager::Instance().Add(tween);
  return tween;
}

// Tweens a value of its own from `from` to `to` over `duration` seconds, handing each step to `setter`.
template <class T>
std::shared_ptr<ValueTween<T>> Value(T from, T to, float duration,
                                     std::type_identity_t<std::function<void(T)>> setter) {
  auto tween = std::allocate_shared<ValueTween<T>>(PoolAllocator<ValueTween<T>>(), from, to, duration,
                                                   std::move(setter));
  TweenManager::Instance().Add(tween);
  return tween;
}

SequencePtr Sequence();

inline int Kill(int id, bool complete = false) {
  return TweenManager::Instance().Kill(id, complete);
}
inline int Pause(int id) {
  return TweenManager::Instance().Pause(id);
}
inline int Play(int id) {
  return TweenManager::Instance().Play(id);
}
inline int KillAll(bool complete = false) {
  return TweenManager::Instance().KillAll(complete);
}

}  // namespace engine::Tweens
