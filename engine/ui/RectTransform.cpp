/*
 * Resolves anchors, pivot and size delta against the parent's rect, and maps the result to the
 * screen. Sizes are worked out on demand by walking up the parents, with nothing cached. Screen
 * mappings read the Transform instead, so a changed position shows there only after ApplyLayout
 * has run.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::ui {

namespace {
// Looks one level up only: a parent without a RectTransform ends the chain, even if one exists
// higher up.
const RectTransform* ParentRect(const RectTransform& rt) {
  const Transform* parent = rt.GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}
}  // namespace

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  pivot_ = {0.5f, 0.5f};
  // The margins reduce the parent's size, and the centre shifts by half their difference: left 30
  // and right 10 make the rect 40 narrower and move it 10 to the right.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  anchoredPosition_ = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

Vec2 RectTransform::Size() const {
  const RectTransform* parent = ParentRect(*this);
  // Without a parent rect the anchors' span adds nothing and the size delta is the whole size.
  Vec2 parentSize = parent ? parent->Size() : Vec2{};
  return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::LocalRect() const {
  Vec2 size = Size();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::LocalPivotPosition() const {
  const RectTransform* parent = ParentRect(*this);
  if (!parent) return anchoredPosition_;
  Rect pr = parent->LocalRect();
  // The anchor reference point: the pivot's place between the two anchors.
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  // The parent's rect starts at minus its pivot share, which makes the result relative to that
  // pivot: width 400, pivot 0.5 and anchor 1 give -200 + 400 = 200.
  return {pr.x + pr.width * ax + anchoredPosition_.x, pr.y + pr.height * ay + anchoredPosition_.y};
}

void RectTransform::ApplyLayout() {
  Transform& t = GetTransform();
  Vec3 local = t.LocalPosition();
  // Must come before the new position is computed, or an outside move would be overwritten: 100
  // written and 130 found adds 30. The first pass has nothing to compare with, so the Transform's
  // initial x and y are replaced.
  if (written_) anchoredPosition_ += Vec2{local.x, local.y} - *written_;
  Vec2 p = LocalPivotPosition();
  t.SetLocalPosition({p.x, p.y, local.z});
  written_ = p;
}

Affine2 RectTransform::LocalToScreen() const {
  return Affine2::FromMatrix(GetTransform().LocalToWorld());
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  auto inverse = LocalToScreen().Inverse();
  return inverse && LocalRect().Contains(inverse->Apply(screenPoint));
}

Rect RectTransform::ScreenBounds() const {
  Affine2 m = LocalToScreen();
  Rect r = LocalRect();
  // Under rotation any corner can be the outermost, so all four are mapped.
  Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.XMax(), r.y}), m.Apply({r.x, r.YMax()}),
                     m.Apply({r.XMax(), r.YMax()})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (Vec2 c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::ui
