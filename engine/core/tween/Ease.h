#pragma once

namespace engine {

// The standard easing curves: In starts slowly, Out ends slowly, InOut does both.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased progress for `t` in [0, 1]: exactly 0 at t <= 0 and exactly 1 at t >= 1. Back and elastic
// curves leave [0, 1] in between.
float Evaluate(Ease ease, float t);

// Name of a curve, for messages and test output.
const char* EaseName(Ease ease);

}  // namespace engine
