#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

// Anchor points of a rect within its parent: (0, 0) the bottom left corner, (1, 1) the top right one.
namespace UiAnchors {
constexpr engine::Vec2 kCenter{0.5f, 0.5f};
constexpr engine::Vec2 kTop{0.5f, 1};
constexpr engine::Vec2 kBottom{0.5f, 0};
constexpr engine::Vec2 kTopLeft{0, 1};
constexpr engine::Vec2 kTopRight{1, 1};
constexpr engine::Vec2 kBottomLeft{0, 0};
constexpr engine::Vec2 kBottomRight{1, 0};
}  // namespace UiAnchors

// The look of the game's interface in one place: the palette and the builders of its widgets. Sizes and
// positions are reference units of the 1080×1920 canvas.
class UiKit {
 public:
  struct Palette {
    static constexpr engine::Color Ink = engine::Color::FromHex(0x1d2340);
    static constexpr engine::Color Green = engine::Color::FromHex(0x4cd964);
    static constexpr engine::Color GreenDark = engine::Color::FromHex(0x1f9e3c);
    static constexpr engine::Color Orange = engine::Color::FromHex(0xffb43a);
    static constexpr engine::Color OrangeDark = engine::Color::FromHex(0xf07a12);
    static constexpr engine::Color Blue = engine::Color::FromHex(0x4fb3ff);
    static constexpr engine::Color BlueDark = engine::Color::FromHex(0x2166d9);
    static constexpr engine::Color Red = engine::Color::FromHex(0xff6161);
    static constexpr engine::Color RedDark = engine::Color::FromHex(0xd62c3c);
    static constexpr engine::Color Purple = engine::Color::FromHex(0xb07cff);
    static constexpr engine::Color PurpleDark = engine::Color::FromHex(0x6a3fd9);
    static constexpr engine::Color Card = engine::Color::FromHex(0xfdf8ee);
    static constexpr engine::Color CardEdge = engine::Color::FromHex(0xe8dcc4);
    static constexpr engine::Color Dim{0.06f, 0.08f, 0.16f, 0.62f};
    static constexpr engine::Color Pill{0.08f, 0.1f, 0.2f, 0.55f};
  };

  // An empty UI object placed by anchor (0..1 of the parent) and offset from it.
  static engine::ui::RectTransform* Rect(const std::string& name, engine::Transform& parent,
                                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
  // A UI object filling its parent.
  static engine::ui::RectTransform* Fill(const std::string& name, engine::Transform& parent);
  static engine::ui::Image* Picture(const std::string& name, engine::Transform& parent,
                                    engine::ui::SpritePtr sprite, engine::Vec2 anchor, engine::Vec2 position,
                                    engine::Vec2 size);
  // A rounded card with a soft shadow and an edge.
  static engine::ui::Image* Card(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                 engine::Vec2 position, engine::Vec2 size, engine::Color top,
                                 engine::Color bottom, float radius);
  static engine::ui::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text,
                                 float fontSize, engine::Color color, engine::Vec2 anchor,
                                 engine::Vec2 position, engine::Vec2 size);
  // Dark text on a light card: no outline, no shadow.
  static engine::ui::Text* Caption(const std::string& name, engine::Transform& parent,
                                   const std::string& text, float fontSize, engine::Vec2 anchor,
                                   engine::Vec2 position, engine::Vec2 size);
  // Buttons carry the click feedback (ButtonClick).
  // A big rounded button: a gradient from `color` down to `dark`, a thick dark rim, a drop shadow and a
  // bold label with a shadow. `icon` (optional) sits left of the label.
  static engine::ui::Button* Button(const std::string& name, engine::Transform& parent,
                                    const std::string& label, engine::Color color, engine::Color dark,
                                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                    engine::ui::SpritePtr icon = nullptr);
  // Marks a button whose press plays a sound of its own: no click sound over it.
  static engine::ui::Button* OwnSound(engine::ui::Button& button);
  // A round icon button.
  static engine::ui::Button* IconButton(const std::string& name, engine::Transform& parent,
                                        engine::ui::SpritePtr icon, engine::Color color, engine::Color dark,
                                        engine::Vec2 anchor, engine::Vec2 position, float diameter);
  // A full-screen panel; `dim` darkens what lies behind it and takes the touches meant for it.
  static engine::GameObject* Screen(const std::string& name, engine::Transform& parent, bool dim);
};

}  // namespace game
