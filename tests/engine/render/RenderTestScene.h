/*
 * Builds small render scenes from a camera, a light and coloured boxes. Each helper creates a
 * GameObject, places it and then adds its component, so one call gives a finished object that the
 * caller can still adjust.
 */
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace rendertest {

// A camera tagged "MainCamera" at `position` looking at `target`.
inline engine::Camera* MakeCamera(engine::Vec3 position, engine::Vec3 target) {
  auto* o = engine::GameObject::Create("Main Camera");
  o->SetTag("MainCamera");
  o->GetTransform().SetPosition(position);
  // The position has to be set first, because the direction to `target` is taken from where the
  // object stands.
  o->GetTransform().LookAt(target);
  return o->AddComponent<engine::Camera>();
}

inline engine::Light* MakeSun(engine::Vec3 euler = {50, -30, 0}) {
  auto* o = engine::GameObject::Create("Sun");
  o->GetTransform().SetEulerAngles(euler);
  return o->AddComponent<engine::Light>();
}

inline engine::GameObject* MakeBox(const char* name, engine::Vec3 position, engine::Vec3 size,
                                   engine::Color color) {
  auto* o = engine::GameObject::Create(name);
  o->GetTransform().SetPosition(position);
  o->GetTransform().SetLocalScale(size);
  // One unit mesh serves every call and `size` becomes the scale, so the 0.08 rounding stretches
  // with the box.
  static const std::shared_ptr<engine::Mesh> box = engine::Mesh::RoundedBox({1, 1, 1}, 0.08f);
  o->AddComponent<engine::MeshRenderer>(box, engine::Material::Create(color));
  return o;
}

}  // namespace rendertest
