#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace game {

// A debug orbit camera around a ragdoll: the cursor is locked and hidden, and the pointer's movement turns
// the main camera around APRRoot, between minAngle and maxAngle of pitch, following it smoothly each physics
// step.
class CameraController : public engine::Component {
 public:
  engine::Handle<engine::GameObject> APRRoot;
  float distance = 10;
  float smoothness = 0.15f;
  bool rotateCamera = true;
  float rotateSpeed = 5;
  float minAngle = -45;
  float maxAngle = -10;

  engine::Handle<engine::Camera> cam;
  float currentX = 0;
  float currentY = 0;
  engine::Vec3 offset;

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;
};

}  // namespace game
