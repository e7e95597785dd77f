#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

namespace engine {
class Camera;
}

namespace engine::ui {

enum class RenderMode {
  ScreenSpaceOverlay,  // drawn over everything, after every camera
  ScreenSpaceCamera,   // drawn right after its camera, so that camera's picture shows behind the panels
};

// The root of a UI tree. It lays out its RectTransform hierarchy in reference units (1080×1920 portrait
// by default) scaled to the screen: the canvas root's Transform maps reference units to screen pixels
// (origin bottom-left, y up, as touches are), so every UI object's world position is a screen point.
// A canvas is a root object; it adds its own RectTransform at creation.
class Canvas : public Component {
 public:
  static constexpr Vec2 kReferenceResolution{1080, 1920};

  void Awake() override;
  void OnEnable() override;

  RenderMode Mode() const { return mode_; }
  void SetRenderMode(RenderMode mode) { mode_ = mode; }
  // The camera a ScreenSpaceCamera canvas draws after. Without a live, active camera the canvas draws as
  // an overlay. Templated so that this header needs no renderer types.
  template <class CameraT>
  void SetWorldCamera(CameraT* camera) {
    worldCamera_ = Handle<Component>(camera);
    cameraAddress_ = static_cast<const void*>(camera);
  }
  void ClearWorldCamera() { SetWorldCamera<Component>(nullptr); }
  bool DrawsAfter(const Camera& camera) const;
  // Mode() unless a camera canvas has no usable camera, which then draws as an overlay.
  RenderMode EffectiveMode() const;

  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  Vec2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 resolution) { referenceResolution_ = resolution; }
  // 0 fits the reference width to the screen, 1 the height; in between blends them logarithmically.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }

  // Screen pixels per reference unit for a screen of the given size.
  float ScaleFactorFor(float screenWidth, float screenHeight) const;
  float ScaleFactor() const;
  // Lays the tree out for the current screen size (the event system and the renderer call it).
  void UpdateLayout();

  // Enabled canvases on active objects, in draw order: camera canvases first, then overlays, each by
  // sort order (stable among equals).
  static std::vector<Canvas*> ActiveCanvases();
  // The same into `out` (cleared first), for callers that ask every frame.
  static void ActiveCanvases(std::vector<Canvas*>& out);

 private:
  RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
  int sortOrder_ = 0;
  Vec2 referenceResolution_ = kReferenceResolution;
  float match_ = 0.5f;
  Handle<Component> worldCamera_;
  const void* cameraAddress_ = nullptr;  // identity only, never dereferenced; valid while worldCamera_ lives
};

}  // namespace engine::ui
