/*
 * Builds the game's widgets as objects under a given parent, in layers: Rect makes the object and
 * its placement, Picture, Card and Label add one graphic to it, and Button and IconButton start
 * from a Card and add the press handling and their children. No state is kept between calls. Each
 * builder returns a pointer to what it made, so that the caller can go on adjusting it.
 */
#include "content/prefabs/UiKit.h"

#include "content/prefabs/ChildIndex.h"
#include "game/flow/ButtonClick.h"
#include "game/flow/UiPaths.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::ui::RectTransform;

namespace {
// The rim is the outline width of each Card, buttons included. The label shadow is a vertical
// offset, and y grows upwards, so a negative value drops it below the text.
constexpr float kRim = 7;
constexpr float kLabelShadow = -5;
}  // namespace

RectTransform* UiKit::Rect(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 position,
                           Vec2 size) {
  auto* rect = engine::GameObject::Create(name, &parent)->AddComponent<RectTransform>();
  rect->SetAnchor(anchor);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

RectTransform* UiKit::Fill(const std::string& name, engine::Transform& parent) {
  auto* rect = engine::GameObject::Create(name, &parent)->AddComponent<RectTransform>();
  rect->Stretch();
  return rect;
}

// The sprite keeps its proportions inside the given size. It is no raycast target, so an icon
// lying on a button leaves the touch to the button's face.
engine::ui::Image* UiKit::Picture(const std::string& name, engine::Transform& parent,
                                  engine::ui::SpritePtr sprite, Vec2 anchor, Vec2 position, Vec2 size) {
  auto* image = Rect(name, parent, anchor, position, size)->GetGameObject().AddComponent<engine::ui::Image>();
  image->SetSprite(std::move(sprite));
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return image;
}

// Unlike Picture, this leaves the raycast setting alone, because Button and IconButton use the
// card as the surface that is pressed.
engine::ui::Image* UiKit::Card(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 position,
                               Vec2 size, Color top, Color bottom, float radius) {
  auto* image = Rect(name, parent, anchor, position, size)->GetGameObject().AddComponent<engine::ui::Image>();
  image->SetColor(top);
  image->SetGradient(bottom);
  image->SetCornerRadius(radius);
  image->SetOutline(Palette::Ink, kRim);
  image->SetShadow(engine::ui::Image::Shadow{Color{0, 0, 0, 0.35f}, {0, -16}, 22});
  return image;
}

// Text that is too long shrinks instead of wrapping, down to half the size asked for. The outline
// scales along: size 60 may shrink to 30 and has an outline of 4.8.
engine::ui::Text* UiKit::Label(const std::string& name, engine::Transform& parent, const std::string& text,
                               float fontSize, Color color, Vec2 anchor, Vec2 position, Vec2 size) {
  auto* label = Rect(name, parent, anchor, position, size)->GetGameObject().AddComponent<engine::ui::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetBold(true);
  label->SetColor(color);
  label->SetWrap(false);
  label->SetBestFit(true, fontSize * 0.5f);
  label->SetOutline(Palette::Ink, fontSize * 0.08f);
  label->SetShadow(Color{0, 0, 0, 0.35f}, {0, kLabelShadow});
  return label;
}

// Starts as a Label and strips the outline and shadow, so it keeps the bold face, the single line
// and the shrinking to fit.
engine::ui::Text* UiKit::Caption(const std::string& name, engine::Transform& parent, const std::string& text,
                                 float fontSize, Vec2 anchor, Vec2 position, Vec2 size) {
  engine::ui::Text* caption = Label(name, parent, text, fontSize, Palette::Ink, anchor, position, size);
  caption->SetOutline(Color::Clear(), 0);
  caption->ClearShadow();
  return caption;
}

engine::ui::Button* UiKit::Button(const std::string& name, engine::Transform& parent,
                                  const std::string& label, Color color, Color dark, Vec2 anchor,
                                  Vec2 position, Vec2 size, engine::ui::SpritePtr icon) {
  // All proportions follow the height: at 200 the corner radius is 64, the label size 84 and the
  // icon 144 square.
  engine::ui::Image* face = Card(name, parent, anchor, position, size, color, dark, size.y * 0.32f);
  auto* button = face->GetGameObject().AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(face);
  face->GetGameObject().AddComponent<ButtonClick>();
  engine::Transform& t = face->GetTransform();
  // A glossy band over the upper half reads as a raised, pressable surface.
  auto* gloss = Rect("Gloss", t, {0.5f, 1}, {0, -size.y * 0.2f}, {size.x - 36, size.y * 0.3f})
                    ->GetGameObject()
                    .AddComponent<engine::ui::Image>();
  gloss->SetColor(Color{1, 1, 1, 0.28f});
  gloss->SetCornerRadius(size.y * 0.14f);
  // The gloss covers part of the face and must not catch the touches meant for it.
  gloss->SetRaycastTarget(false);
  const float fontSize = size.y * 0.42f;
  float textLeft = 0;
  if (icon) {
    const float iconSize = size.y * 0.72f;
    Picture("Icon", t, icon, {0, 0.5f}, {size.y * 0.52f, 0}, {iconSize, iconSize});
    // Moving the label right by this much and narrowing it by twice as much keeps its right margin
    // at 20. At height 200 the centred icon ends 176 from the left edge and the label begins at
    // 180.
    textLeft = size.y * 0.4f;
  }
  if (!label.empty())
    Label("Label", t, label, fontSize, Color::White(), {0.5f, 0.5f}, {textLeft, 4},
          {size.x - 40 - textLeft * 2, size.y * 0.8f});
  return button;
}

// The button must carry a ButtonClick, as those from Button and IconButton do.
engine::ui::Button* UiKit::OwnSound(engine::ui::Button& button) {
  button.GetGameObject().GetComponent<ButtonClick>()->clicksfx = true;
  return &button;
}

engine::ui::Button* UiKit::IconButton(const std::string& name, engine::Transform& parent,
                                      engine::ui::SpritePtr icon, Color color, Color dark, Vec2 anchor,
                                      Vec2 position, float diameter) {
  engine::ui::Image* face =
      Card(name, parent, anchor, position, {diameter, diameter}, color, dark, diameter / 2);
  auto* button = face->GetGameObject().AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(face);
  face->GetGameObject().AddComponent<ButtonClick>();
  // The icon is the face's first child, and its place is checked against kIconButtonPicture. A
  // child created before it would shift it.
  ChildIndex::Expect(Picture("Icon", face->GetTransform(), std::move(icon), {0.5f, 0.5f}, {0, 2},
                             {diameter * 0.64f, diameter * 0.64f}),
                     UiPaths::kIconButtonPicture);
  return button;
}

// The backdrop image sits on the screen's own object and not on a child, so the indices of the
// children are the same with and without `dim`.
engine::GameObject* UiKit::Screen(const std::string& name, engine::Transform& parent, bool dim) {
  RectTransform* rect = Fill(name, parent);
  if (dim) {
    auto* backdrop = rect->GetGameObject().AddComponent<engine::ui::Image>();
    backdrop->SetColor(Palette::Dim);
  }
  return &rect->GetGameObject();
}

}  // namespace game
