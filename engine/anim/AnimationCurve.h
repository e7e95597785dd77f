#pragma once

#include <vector>

namespace engine {

// A float over time through keys joined by cubic Hermite segments, each key with its own in and out
// slopes. Before the first key and after the last the curve holds the end value, or repeats the span
// between them when it loops; with no keys it is 0.
class AnimationCurve {
 public:
  enum class Wrap { Clamp, Loop };

  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
  };

  AnimationCurve() = default;
  // Keys in any order; they are sorted by time.
  explicit AnimationCurve(std::vector<Key> keys);
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  const std::vector<Key>& Keys() const { return keys_; }
  void AddKey(Key key);
  void SetWrap(Wrap wrap) { wrap_ = wrap; }
  float Evaluate(float time) const;

 private:
  std::vector<Key> keys_;
  Wrap wrap_ = Wrap::Clamp;
};

}  // namespace engine
