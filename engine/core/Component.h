#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/ComponentKind.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// A behaviour attached to an object. The engine calls the hooks below at fixed moments:
// Awake at creation, OnEnable/OnDisable, Start before the first per-frame call, Update once per frame,
// LateUpdate after the frame's updates, FixedUpdate once per physics step, the contact and trigger hooks
// after a step, OnApplicationQuit on quit and OnDestroy when the component goes away.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *owner_; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled_; }
  // Queued for destruction, by itself or with its object (or a parent): from then on it gets no first
  // frame, no frames, no routine resumptions and no callbacks but OnDisable and OnDestroy.
  bool DestroyQueued() const;
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Starts a routine: it runs at once up to its first wait. Refused (empty handle) on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // Calls `fn` after `delay` seconds of game time; with a period, again every `period` seconds.
  RoutineHandle Invoke(std::function<void()> fn, float delay);
  RoutineHandle InvokeRepeating(std::function<void()> fn, float delay, float period);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  uint16_t kind_ = ComponentKind::kUnnumbered;  // its dynamic type's, given when it is attached
};

}  // namespace engine
