/*
 * Keeps the enabled cameras in a shared list and converts points between world, viewport and
 * screen. A world point passes through the view and projection matrices to viewport fractions,
 * then through the pixel rectangle to pixels; the way back undoes the rectangle and rebuilds the
 * point from the field of view and aspect. In both directions z is the distance along the forward
 * axis, not a depth-buffer value.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
std::vector<Camera*> g_cameras;
}

void Camera::OnEnable() {
  g_cameras.push_back(this);
}
void Camera::OnDisable() {
  std::erase(g_cameras, this);
}

Camera* Camera::Main() {
  for (Camera* c : g_cameras)
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> sorted = g_cameras;
  // Sorts a copy, so the shared list keeps its enabling order for Main, and stably, so equal
  // depths keep that order too.
  std::stable_sort(sorted.begin(), sorted.end(), [](Camera* a, Camera* b) { return a->depth_ < b->depth_; });
  return sorted;
}

Camera::PixelRect Camera::GetPixelRect() const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  return {viewport_.x * w, viewport_.y * h, viewport_.width * w, viewport_.height * h};
}

float Camera::Aspect() const {
  PixelRect r = GetPixelRect();
  // A viewport without height gets a square aspect instead of a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
  return Mat4::Perspective(fieldOfView_, Aspect(), near_, far_);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 local = ViewMatrix().MultiplyPoint3x4(world);
  Vec4 clip = ProjectionMatrix() * Vec4(local, 1);
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  // Straight from the frustum's shape rather than through an inverse matrix, so round trips are tight.
  float tanHalf = std::tan(fieldOfView_ * kDeg2Rad * 0.5f);
  // At 60° and aspect 1, v = (1, 0.5, 10) gives x = 1 · 0.577 · 10 = 5.77 and y = 0, the middle of
  // the right edge.
  Vec3 local{(v.x * 2 - 1) * tanHalf * Aspect() * v.z, (v.y * 2 - 1) * tanHalf * v.z, v.z};
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  PixelRect r = GetPixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  PixelRect r = GetPixelRect();
  float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0;
  float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0;
  return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, near_});
  // The second point lies one unit deeper through the same pixel, so their difference is the ray's
  // direction.
  Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, near_ + 1});
  return Ray(nearPoint, farPoint - nearPoint);
}

}  // namespace engine
