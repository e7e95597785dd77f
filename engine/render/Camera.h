#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

// A perspective view of the scene looking along its object's +Z. Screen points are pixels of the
// screen (engine/core/Screen.h), origin bottom-left, y up, with z the distance in front of the camera
// along its forward axis; the same numbers come out headless and windowed.
class Camera : public Component {
 public:
  enum class Clear { Sky, SolidColor, DepthOnly, Nothing };
  // The part of the screen the camera draws to, as fractions of the screen size.
  struct Viewport {
    float x = 0, y = 0, width = 1, height = 1;
  };
  struct PixelRect {
    float x, y, width, height;
  };

  float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float NearClip() const { return near_; }
  float FarClip() const { return far_; }
  void SetClipPlanes(float nearPlane, float farPlane) {
    near_ = nearPlane;
    far_ = farPlane;
  }
  Clear ClearMode() const { return clear_; }
  void SetClearMode(Clear mode) { clear_ = mode; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  // Cameras draw in increasing depth; a later one draws over an earlier one.
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  Viewport GetViewport() const { return viewport_; }
  void SetViewport(Viewport v) { viewport_ = v; }
  // Bit n set: objects on layer n are drawn.
  uint32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer & 1u); }

  PixelRect GetPixelRect() const;
  float Aspect() const;
  Mat4 ViewMatrix() const;  // world to camera space (+Z forward), scale ignored
  Mat4 ProjectionMatrix() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;  // x, y in 0..1 over the viewport
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(Vec2 screen) const;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* Main();
  // Enabled cameras on active objects, in drawing order (by depth, then by when they became enabled).
  static std::vector<Camera*> AllCameras();

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  Clear clear_ = Clear::Sky;
  Color background_ = Color::FromHex(0x8fd3ff);
  float depth_ = 0;
  Viewport viewport_;
  uint32_t cullingMask_ = ~0u;
};

}  // namespace engine
