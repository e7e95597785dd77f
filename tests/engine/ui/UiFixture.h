#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

// An engine with input and the UI event system, a 720×1280 screen (2/3 of the reference size), and
// helpers to build UI objects and touch the screen.
class UiFixture : public EngineFixture {
 protected:
  engine::Input& input = engine.AddModule<engine::Input>();
  engine::ui::EventSystem& events = engine.AddModule<engine::ui::EventSystem>();

  void SetUp() override {
    engine::Screen::SetSize(720, 1280);
    LoadScene([](engine::Scene&) {});
  }
  void TearDown() override { engine::Screen::SetSize(720, 1280); }

  engine::ui::Canvas* MakeCanvas(std::string name = "Canvas", int sortOrder = 0) {
    auto* canvas = engine::GameObject::Create(std::move(name))->AddComponent<engine::ui::Canvas>();
    canvas->SetSortOrder(sortOrder);
    return canvas;
  }
  // A UI object centred on the parent's centre plus `position`, in reference units.
  static engine::ui::RectTransform* MakeRect(const std::string& name, engine::Component& parent,
                                             engine::Vec2 position, engine::Vec2 size) {
    auto* go = engine::GameObject::Create(name, &parent.GetTransform());
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
  }
  static engine::ui::Button* MakeButton(const std::string& name, engine::Component& parent,
                                        engine::Vec2 position, engine::Vec2 size, int* clicks) {
    auto* rt = MakeRect(name, parent, position, size);
    rt->GetGameObject().AddComponent<engine::ui::Image>();
    auto* button = rt->GetGameObject().AddComponent<engine::ui::Button>();
    if (clicks) button->OnClick().AddListener([clicks] { ++*clicks; });
    return button;
  }
  // Reference units from the canvas centre to screen pixels (scale 2/3 on a 720×1280 screen).
  static engine::Vec2 ToScreen(engine::Vec2 reference) {
    return {360 + reference.x * 2 / 3, 640 + reference.y * 2 / 3};
  }

  void Down(engine::Vec2 screen, int finger = 0) { Send(engine::PointerEvent::Kind::Down, screen, finger); }
  void MoveTo(engine::Vec2 screen, int finger = 0) { Send(engine::PointerEvent::Kind::Move, screen, finger); }
  void Up(engine::Vec2 screen, int finger = 0) { Send(engine::PointerEvent::Kind::Up, screen, finger); }
  void Tap(engine::Vec2 screen, int finger = 0) {
    Down(screen, finger);
    Up(screen, finger);
  }

 private:
  void Send(engine::PointerEvent::Kind kind, engine::Vec2 screen, int finger) {
    input.Queue({kind, finger, screen});
    Frames(1);
  }
};

}  // namespace testsupport
