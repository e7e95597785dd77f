/*
 * Keeps a process-wide list of canvases, fits each canvas root to the screen and lays out the tree
 * below it. OnEnable enters a canvas in the list, where it stays while disabled; reading the list
 * purges dead handles and filters out inactive canvases. UpdateLayout has to run before world
 * positions are read as screen pixels.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
std::vector<Handle<Canvas>>& Registry() {
  static std::vector<Handle<Canvas>> canvases;
  return canvases;
}

// An inactive object ends the descent, so its whole subtree keeps its last layout. A grid arranges
// before its object's own layout is applied, and both come before the children are visited.
void LayoutTree(Transform& t) {
  GameObject& go = t.GetGameObject();
  if (!go.ActiveSelf()) return;
  if (auto* grid = go.GetComponent<GridLayout>(); grid && grid->Enabled()) grid->Arrange();
  if (auto* rt = go.GetComponent<RectTransform>()) rt->ApplyLayout();
  for (Transform* child : t.Children()) LayoutTree(*child);
}
}  // namespace

void Canvas::Awake() {
  if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  auto& registry = Registry();
  std::erase_if(registry, [](const Handle<Canvas>& h) { return !h; });
  // A canvas enabled again is already listed, and a second entry would make it appear twice in
  // ActiveCanvases.
  if (std::find(registry.begin(), registry.end(), Handle<Canvas>(this)) == registry.end())
    registry.emplace_back(this);
}

bool Canvas::DrawsAfter(const Camera& camera) const {
  // EffectiveMode goes first: it shows that the camera handle is still live, so the stored address
  // cannot belong to a dead camera.
  return EffectiveMode() == RenderMode::ScreenSpaceCamera &&
         static_cast<const void*>(&camera) == cameraAddress_;
}

RenderMode Canvas::EffectiveMode() const {
  if (mode_ == RenderMode::ScreenSpaceCamera) {
    Component* camera = worldCamera_.Get();
    if (camera && camera->IsActiveAndEnabled()) return RenderMode::ScreenSpaceCamera;
  }
  return RenderMode::ScreenSpaceOverlay;
}

float Canvas::ScaleFactorFor(float screenWidth, float screenHeight) const {
  // Both sizes must be positive for the logarithms. With a 1080×1920 reference and a 2160×1920
  // screen the logs are 1 and 0: match 0 gives scale 2, match 1 gives 1, and 0.5 gives about 1.41.
  float logWidth = std::log2(screenWidth / referenceResolution_.x);
  float logHeight = std::log2(screenHeight / referenceResolution_.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

float Canvas::ScaleFactor() const {
  return ScaleFactorFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

void Canvas::UpdateLayout() {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  float scale = ScaleFactorFor(w, h);
  auto* rt = GetGameObject().GetComponent<RectTransform>();
  rt->SetAnchor({0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  // Dividing by the scale that the transform applies below makes the root cover the screen
  // exactly.
  rt->SetSizeDelta({w / scale, h / scale});
  rt->SetAnchoredPosition({});
  Transform& t = GetTransform();
  t.SetLocalPosition({w * 0.5f, h * 0.5f, 0});
  t.SetLocalRotation(Quat::Identity());
  t.SetLocalScale({scale, scale, 1});
  // Starts at the children, since the root's transform was set directly above.
  for (Transform* child : t.Children()) LayoutTree(*child);
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  std::vector<Canvas*> out;
  ActiveCanvases(out);
  return out;
}

void Canvas::ActiveCanvases(std::vector<Canvas*>& out) {
  auto& registry = Registry();
  std::erase_if(registry, [](const Handle<Canvas>& h) { return !h; });
  out.clear();
  for (auto& h : registry)
    if (h->IsActiveAndEnabled()) out.push_back(h.Get());
  auto before = [](const Canvas* a, const Canvas* b) {
    bool aOverlay = a->EffectiveMode() == RenderMode::ScreenSpaceOverlay;
    bool bOverlay = b->EffectiveMode() == RenderMode::ScreenSpaceOverlay;
    // Mode outranks sort order: a camera canvas of order 10 still comes before an overlay of order
    // 0.
    if (aOverlay != bOverlay) return !aOverlay;
    return a->SortOrder() < b->SortOrder();
  };
  // A stable insertion sort: a few canvases, and no buffer to allocate as std::stable_sort does.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

}  // namespace engine::ui
