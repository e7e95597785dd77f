#pragma once

#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/core/tween/Tween.h"
#include "engine/core/tween/TweenValue.h"

namespace engine {

// Animates one value of type T from a start value to an end value through a setter.
template <class T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  // Reads its start value from `getter` when it starts, after its delay.
  ValueTween(Getter getter, Setter setter, T endValue, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), endValue_(endValue) {
    if (!getter_) throw std::invalid_argument("a value tween needs a getter for its start value");
    RequireSetter();
  }

  // Starts from a fixed value.
  ValueTween(T startValue, T endValue, float duration, Setter setter)
      : Tween(duration), setter_(std::move(setter)), start_(startValue), endValue_(endValue) {
    RequireSetter();
  }

  TweenPtr SetRelative() override {
    RequireNotStarted("SetRelative");
    relative_ = true;
    return shared_from_this();
  }

  // Valid once the tween has started.
  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 private:
  using Math = TweenValue<T>;

  void RequireSetter() const {
    if (!setter_) throw std::invalid_argument("a value tween needs a setter");
  }

  void Begin() override {
    if (getter_) start_ = getter_();
    end_ = relative_ ? Math::Add(start_, endValue_) : endValue_;
    change_ = Math::Delta(start_, end_);
  }

  void Apply(int loop, float fraction) override {
    bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    float eased = Evaluate(ease_, backwards ? 1 - fraction : fraction);
    if (loopType_ == LoopType::Incremental && loop > 0) {
      setter_(Math::Lerp(Math::Add(start_, Math::Repeat(change_, loop)),
                         Math::Add(start_, Math::Repeat(change_, loop + 1)), eased));
    } else {
      setter_(Math::Lerp(start_, end_, eased));
    }
  }

  Getter getter_;
  Setter setter_;
  T start_{};
  T endValue_;  // as given: relative tweens add it to the start
  T end_{};
  T change_{};
};

}  // namespace engine
