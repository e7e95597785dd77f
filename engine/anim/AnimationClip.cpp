/*
 * Builds animations from functions of time and answers what a clip shows, how far it has carried
 * the character and which events it has passed at a given play time. The building methods return
 * the clip itself, so calls can be chained, and the keyed and swinging forms end up as plain
 * curves through Animate. The queries are const and take total play time, which LocalTime maps
 * into the clip, so the player keeps the clock.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
  // Written as a negation so that NaN is refused too. Later divisions by the length rely on it.
  if (!(length > 0))
    throw std::invalid_argument("animation clip '" + name_ + "': length " + std::to_string(length) +
                                " s is not above 0");
}

AnimationClip& AnimationClip::Animate(std::string path, AnimProperty property,
                                      std::function<Vec3(float)> curve) {
  // Tracks keep the order of these calls. Animator::Sample takes the first match for a part and
  // property, so a second track for the same pair has no effect there.
  tracks_.push_back({std::move(path), property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::Keys(std::string path, AnimProperty property, std::vector<Keyframe> keys) {
  if (keys.empty())
    throw std::invalid_argument("animation clip '" + name_ + "': track '" + path + "' has no keys");
  std::sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  return Animate(std::move(path), property, [keys = std::move(keys)](float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The checks above leave t strictly between the first and last key, so the search ends inside
    // the list and k1.time < t <= k2.time keeps the division below from being by zero.
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const Keyframe &k1 = keys[i - 1], &k2 = keys[i];
    // An end segment has no outer neighbour, so its own end key stands in. With two keys, 0 and
    // 10, u = 0.25 gives about 2.03 and u = 0.5 gives 5.
    const Vec3 p0 = i >= 2 ? keys[i - 2].value : k1.value;
    const Vec3 p3 = i + 1 < keys.size() ? keys[i + 1].value : k2.value;
    float u = (t - k1.time) / (k2.time - k1.time);
    float u2 = u * u, u3 = u2 * u;
    return (k1.value * 2 + (k2.value - p0) * u + (p0 * 2 - k1.value * 5 + k2.value * 4 - p3) * u2 +
            (k1.value * 3 - p0 - k2.value * 3 + p3) * u3) *
           0.5f;
  });
}

AnimationClip& AnimationClip::Swing(std::string path, AnimProperty property, Vec3 amplitude, float cycles,
                                    float phase, Vec3 offset) {
  // Copied so that the curve does not depend on this object staying where it is. The phase counts
  // in turns: 0.25 starts the swing at its full amplitude.
  const float length = length_;
  return Animate(std::move(path), property, [=](float t) {
    return offset + amplitude * std::sin(2 * std::numbers::pi_v<float> * (cycles * t / length + phase));
  });
}

AnimationClip& AnimationClip::RootMotion(std::function<Vec3(float)> displacement) {
  rootMotion_ = std::move(displacement);
  return *this;
}

AnimationClip& AnimationClip::RootVelocity(Vec3 velocity) {
  return RootMotion([velocity](float t) { return velocity * t; });
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void(GameObject&)> call) {
  if (!(time >= 0 && time <= length_))
    throw std::invalid_argument("animation clip '" + name_ + "': event at " + std::to_string(time) +
                                " s is outside the clip");
  // Inserting after equal times keeps simultaneous events in the order they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const Event& e) { return t < e.time; });
  events_.insert(at, {time, std::move(call)});
  return *this;
}

void AnimationClip::FireEvents(double fromPlayTime, double toPlayTime, GameObject& animated) const {
  if (events_.empty() || !(toPlayTime > fromPlayTime)) return;
  const double length = length_;
  const double firstPass = loop_ ? std::floor(std::max(fromPlayTime, 0.0) / length) : 0;
  const double lastPass = loop_ ? std::floor(toPlayTime / length) : 0;
  // Tries each pass the interval touches, so a long step skips none between. With length 2, an
  // event at 0.5 and play from 1.9 to 4.6, passes 0 to 2 give 0.5, 2.5 and 4.5, and the last two
  // fire.
  for (double pass = firstPass; pass <= lastPass; ++pass)
    for (const Event& e : events_) {
      const double at = pass * length + static_cast<double>(e.time);
      if (at >= fromPlayTime && at < toPlayTime) e.call(animated);
    }
}

float AnimationClip::LocalTime(double playTime) const {
  if (playTime <= 0) return 0;
  if (!loop_) return static_cast<float>(std::min(playTime, static_cast<double>(length_)));
  return static_cast<float>(std::fmod(playTime, static_cast<double>(length_)));
}

Vec3 AnimationClip::RootDisplacement(double playTime) const {
  if (!rootMotion_ || playTime <= 0) return Vec3::Zero();
  if (!loop_) return rootMotion_(LocalTime(playTime));
  // Whole passes count in full and the current one in part: at 3 units a second, length 2 and play
  // time 5, that is 2 * 6 + 3 = 15.
  double passes = std::floor(playTime / static_cast<double>(length_));
  return rootMotion_(length_) * static_cast<float>(passes) + rootMotion_(LocalTime(playTime));
}

}  // namespace engine
