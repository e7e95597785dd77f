/*
 * Maps linear progress to eased progress and names the curves. Most curves are defined only in
 * their In form, and the Out and InOut forms are derived by mirroring, so a change to an In
 * formula reaches its whole family. The sine and bounce families have some direct forms. Evaluate
 * handles the end points itself, which leaves the formulas with t strictly between 0 and 1.
 */
#include "engine/core/tween/Ease.h"

#include <cmath>

#include "engine/core/Vector.h"

namespace engine {

namespace {

// In the back curve x * x * ((s + 1) * x - s), this s makes the value negative until x reaches s /
// (s + 1), about 0.63.
constexpr float kBackOvershoot = 1.70158f;
// InOut halves the values of its In curve, dip included, so a larger overshoot goes in here.
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;
// Length of one sine wave, measured in progress: 0.3 fits a little over three waves between 0 and
// 1.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticPeriodInOut = 0.45f;

// Four parabolas that meet at the value 1, where t is 1, 2 and 2.5 parts of 2.75. As 7.5625 is
// 2.75 squared, the first reaches exactly 1 at t = 1 / 2.75. The scale, span and offsets depend on
// one another, so changing one alone makes the curve jump.
float OutBounce(float t) {
  constexpr float kScale = 7.5625f, kSpan = 2.75f;
  if (t < 1 / kSpan) return kScale * t * t;
  if (t < 2 / kSpan) {
    // Centres t on this arch: its lowest value, 0.75, lies at t = 1.5 / 2.75, and half a part to
    // either side adds 0.25 to reach 1.
    t -= 1.5f / kSpan;
    return kScale * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kScale * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kScale * t * t + 0.984375f;
}

// A decaying sine that starts at 0 and ends at 1, built from its In form.
float InElastic(float t, float period) {
  // A quarter-period shift puts the sine at -1 when t is 1, and the leading minus turns that into
  // an end value of 1.
  float s = period / 4;
  return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - s) * (2 * kPi) / period);
}

// Builds the InOut form of a curve from its In form: the first half eases in, the second half mirrors it.
template <class In>
float InOut(float t, In in) {
  // Both halves give 0.5 at the middle when in(1) is 1, so the curve has no jump. For a square, t
  // = 0.75 gives 1 - 0.25 / 2 = 0.875.
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Exact end points whatever the curve's floating-point behaviour near them.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  auto power = [](int n) { return [n](float x) { return std::pow(x, static_cast<float>(n)); }; };
  auto inSine = [](float x) { return 1 - std::cos(x * kPi / 2); };
  // At x = 0 this would be 2 to the power -10, about 0.001, so the exact start depends on the
  // early return above.
  auto inExpo = [](float x) { return std::pow(2.0f, 10 * (x - 1)); };
  auto inCirc = [](float x) { return 1 - std::sqrt(1 - x * x); };
  auto inBack = [](float s) { return [s](float x) { return x * x * ((s + 1) * x - s); }; };
  // The bounce is written in its Out form, so here the In form is the mirrored one.
  auto inBounce = [](float x) { return 1 - OutBounce(1 - x); };
  // Every Out curve is its In curve turned half a turn about the middle.
  auto out = [t](auto in) { return 1 - in(1 - t); };

  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return inSine(t);
    case Ease::OutSine:
      // The closed form of 1 - inSine(1 - t); the InOutSine expression below likewise equals InOut
      // applied to inSine.
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return power(2)(t);
    case Ease::OutQuad:
      // At t = 0.25 this is 1 - 0.75 * 0.75 = 0.4375, well ahead of linear.
      return out(power(2));
    case Ease::InOutQuad:
      return InOut(t, power(2));
    case Ease::InCubic:
      return power(3)(t);
    case Ease::OutCubic:
      return out(power(3));
    case Ease::InOutCubic:
      return InOut(t, power(3));
    case Ease::InQuart:
      return power(4)(t);
    case Ease::OutQuart:
      return out(power(4));
    case Ease::InOutQuart:
      return InOut(t, power(4));
    case Ease::InQuint:
      return power(5)(t);
    case Ease::OutQuint:
      return out(power(5));
    case Ease::InOutQuint:
      return InOut(t, power(5));
    case Ease::InExpo:
      return inExpo(t);
    case Ease::OutExpo:
      return out(inExpo);
    case Ease::InOutExpo:
      return InOut(t, inExpo);
    case Ease::InCirc:
      return inCirc(t);
    case Ease::OutCirc:
      return out(inCirc);
    case Ease::InOutCirc:
      return InOut(t, inCirc);
    case Ease::InBack:
      return inBack(kBackOvershoot)(t);
    case Ease::OutBack:
      return out(inBack(kBackOvershoot));
    case Ease::InOutBack:
      return InOut(t, inBack(kBackOvershootInOut));
    case Ease::InElastic:
      return InElastic(t, kElasticPeriod);
    case Ease::OutElastic:
      return out([](float x) { return InElastic(x, kElasticPeriod); });
    case Ease::InOutElastic:
      return InOut(t, [](float x) { return InElastic(x, kElasticPeriodInOut); });
    case Ease::InBounce:
      return inBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(t, inBounce);
  }
  // Reached only by a value outside the enumerators, which then behaves as Linear.
  return t;
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed. A
// new curve needs a case here as well as in Evaluate; a value with no case yields "unknown".
const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
  }
  return "unknown";
}

}  // namespace engine
