#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/tween/Tweens.h"

// Tweens bound to objects of the scene: they end silently once their object is destroyed.
namespace engine::Tweens {

// Like To(), with the object whose life bounds the tween.
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
std::shared_ptr<ValueTween<T>> ToOn(const Object& owner, Getter getter, Setter setter,
                                    std::type_identity_t<T> endValue, float duration) {
  auto tween = To(std::move(getter), std::move(setter), endValue, duration);
  tween->SetTarget(
      [slot = owner.Slot(), gen = owner.Generation()] { return Object::Resolve(slot, gen) != nullptr; });
  return tween;
}

std::shared_ptr<ValueTween<Vec3>> Scale(Transform& t, Vec3 end, float duration);
std::shared_ptr<ValueTween<Vec3>> Scale(Transform& t, float end, float duration);
std::shared_ptr<ValueTween<Vec3>> Move(Transform& t, Vec3 end, float duration);
std::shared_ptr<ValueTween<Vec3>> LocalMove(Transform& t, Vec3 end, float duration);
std::shared_ptr<ValueTween<float>> LocalMoveZ(Transform& t, float end, float duration);
// Turns the local rotation to the Euler angles `end` (degrees) along the shortest way.
std::shared_ptr<ValueTween<Quat>> LocalRotate(Transform& t, Vec3 endEuler, float duration);
std::shared_ptr<ValueTween<Quat>> LocalRotate(Transform& t, Quat end, float duration);

}  // namespace engine::Tweens
