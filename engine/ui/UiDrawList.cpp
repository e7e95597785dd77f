/*
 * Flattens a canvas's object tree into a list that serves both drawing and hit tests: parents come
 * before children, so later items are drawn over earlier ones. Collect carries the mask clip down
 * the tree, and Hits reads it back.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// `graphics` is scratch, used up before the children are visited.
void CollectTree(GameObject& go, std::optional<Rect> clip, std::vector<UiDrawItem>& out,
                 std::vector<Graphic*>& graphics) {
  if (!go.ActiveSelf()) return;
  if (auto* mask = go.GetComponent<RectMask>(); mask && mask->Enabled())
    if (auto* rt = go.GetComponent<RectTransform>()) {
      // Narrowed before the graphics are gathered, so a mask also clips its own object's graphics;
      // the by-value copy leaves siblings untouched.
      Rect bounds = rt->ScreenBounds();
      clip = clip ? Rect::Intersect(*clip, bounds) : bounds;
    }
  go.GetComponents(graphics);
  for (Graphic* g : graphics)
    if (g->Enabled()) out.push_back({g, clip});
  for (Transform* child : go.GetTransform().Children())
    CollectTree(child->GetGameObject(), clip, out, graphics);
}
}  // namespace

std::vector<UiDrawItem> UiDrawList::Collect(Canvas& canvas) {
  std::vector<UiDrawItem> out;
  Collect(canvas, out);
  return out;
}

void UiDrawList::Collect(Canvas& canvas, std::vector<UiDrawItem>& out) {
  out.clear();
  static thread_local std::vector<Graphic*> graphics;
  // Asks about the whole chain of parents, since the walk itself tests only objects from the
  // canvas down.
  if (canvas.GetGameObject().ActiveInHierarchy())
    CollectTree(canvas.GetGameObject(), std::nullopt, out, graphics);
}

bool UiDrawList::Hits(const UiDrawItem& item, Vec2 screenPoint) {
  if (!item.graphic->RaycastTarget()) return false;
  if (item.clip && !item.clip->Contains(screenPoint)) return false;
  RectTransform* rt = item.graphic->GetRectTransform();
  return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace engine::ui
