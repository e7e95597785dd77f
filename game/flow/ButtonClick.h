#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace game {

// The small answer of a pressed button: it dips in size and back, buzzes and clicks, and takes no second
// press until the dip is over.
class ButtonClick : public engine::Component {
 public:
  static constexpr float kDip = 0.2f;
  static constexpr float kDipTime = 0.1f;
  static constexpr int kClickClip = 15;
  static constexpr int kClickHaptic = 0;

  engine::Handle<engine::ui::Button> _btn;
  engine::Handle<engine::GameObject> _myObject;
  float _defScale = 1;
  // True for a button that plays a sound of its own: no click sound then.
  bool clicksfx = false;

  void Awake() override;
  void Click();
};

}  // namespace game
