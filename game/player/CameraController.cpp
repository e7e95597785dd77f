/*
 * Update gathers pointer movement into two angles, and FixedUpdate moves the main camera towards
 * the place they describe. With rotateCamera off, the camera trails the target at the offset
 * stored in Start.
 */
#include "game/player/CameraController.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace game {

void CameraController::Start() {
  engine::Input::LockCursor(true);
  cam = engine::Camera::Main();
  if (const engine::Camera* camera = cam.Get()) offset = camera->GetTransform().Position();
}

// The debug camera leaves the cursor to the rest of the game when it goes.
void CameraController::OnDestroy() {
  engine::Input::LockCursor(false);
}

void CameraController::Update() {
  currentX += engine::Input::GetAxis("Mouse X") * rotateSpeed;
  // The pitch starts at 0, outside the default range of -45 to -10, so the first update brings it
  // to -10 at most.
  currentY = std::clamp(currentY + engine::Input::GetAxis("Mouse Y") * rotateSpeed, minAngle, maxAngle);
}

void CameraController::FixedUpdate() {
  engine::Camera* camera = cam.Get();
  const engine::GameObject* target = APRRoot.Get();
  if (!camera || !target) return;
  engine::Transform& t = camera->GetTransform();
  const engine::Vec3 focus = target->GetTransform().Position();
  if (rotateCamera) {
    const engine::Vec3 orbit = engine::Quat::Euler(-currentY, currentX, 0) * engine::Vec3(0, 0, -distance);
    // Covers a fixed share of the remaining way each physics step: at 0.15, a camera 10 units off
    // moves 1.5.
    t.SetPosition(engine::Vec3::Lerp(t.Position(), focus + orbit, smoothness));
    t.LookAt(focus);
  } else {
    t.SetPosition(engine::Vec3::Lerp(t.Position(), focus + offset, smoothness));
    t.SetRotation(
        engine::Quat::Slerp(t.Rotation(), engine::Quat::LookRotation(focus - t.Position()), smoothness));
  }
}

}  // namespace game
