/*
 * Keeps the list of playing tweens and steps or controls them in passes over it. A pass goes by
 * index up to the size at its start and holds its own pointer to the current tween, because
 * callbacks may add tweens and so reallocate the list. Nothing is erased while passes_ is above 0;
 * Sweep removes entries once the outermost pass has ended.
 */
#include "engine/core/tween/TweenManager.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// A paused tween counts too, otherwise Sweep would drop it and Play could not find it again.
bool Plays(const Tween& tween) {
  return tween.IsActive() && !tween.IsInSequence();
}

// Sets a variable for as long as it is in scope, exceptions included, then restores it.
template <class T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable_(variable), saved_(variable) { variable_ = value; }
  ~ScopedValue() { variable_ = saved_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& variable_;
  T saved_;
};

}  // namespace

TweenManager& TweenManager::Instance() {
  static TweenManager instance;
  return instance;
}

// A refused tween is left unmarked, since managed_ is set only after all the checks.
void TweenManager::Add(TweenPtr tween) {
  if (!tween) throw std::invalid_argument("cannot add an empty tween to the tween manager");
  if (!tween->IsActive()) throw std::logic_error("cannot play a tween that has ended");
  if (tween->managed_) throw std::logic_error("the tween is already in the tween manager");
  if (tween->IsInSequence()) throw std::logic_error("a tween inside a sequence plays with its sequence");
  tween->managed_ = true;
  tweens_.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  if (!(scaledDt >= 0 && unscaledDt >= 0 && std::isfinite(scaledDt) && std::isfinite(unscaledDt)))
    throw std::invalid_argument("tween update needs finite frame times >= 0, got " +
                                std::to_string(scaledDt) + " and " + std::to_string(unscaledDt));
  // Only a nested Update is refused. A callback run by Kill may call Update, whose Sweep then
  // leaves the list alone because the outer pass is still counted.
  if (updating_) throw std::logic_error("TweenManager::Update called from inside a tween update");
  {
    ScopedValue<bool> updating(updating_, true);
    ScopedValue<int> pass(passes_, passes_ + 1);
    // By index over the tweens present now: callbacks may add tweens, which wait for the next update.
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
      TweenPtr tween = tweens_[i];
      if (Plays(*tween)) tween->Advance(tween->IsRealTime() ? unscaledDt : scaledDt);
    }
  }
  // Outside the block above, so that passes_ has dropped back first; inside it, Sweep would return
  // without doing anything. If a callback throws, this is skipped and ended tweens stay listed,
  // passed over by Plays, until a later sweep.
  Sweep();
}

template <class Action>
int TweenManager::ForEach(bool all, int id, Action action) {
  int count = 0;
  {
    ScopedValue<int> pass(passes_, passes_ + 1);
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
      TweenPtr tween = tweens_[i];
      // A tween without an id holds an empty optional, which equals no int, so only an `all` pass
      // reaches it.
      if (!Plays(*tween) || (!all && tween->Id() != id)) continue;
      action(*tween);
      ++count;
    }
  }
  Sweep();
  return count;
}

int TweenManager::Kill(int id, bool complete) {
  return ForEach(false, id, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::Pause(int id) {
  return ForEach(false, id, [](Tween& t) { t.Pause(); });
}

int TweenManager::Play(int id) {
  return ForEach(false, id, [](Tween& t) { t.Play(); });
}

int TweenManager::KillAll(bool complete) {
  // The 0 is ignored, because `all` skips the id comparison.
  return ForEach(true, 0, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::ActiveCount() const {
  int count = 0;
  for (const auto& tween : tweens_) count += Plays(*tween);
  return count;
}

void TweenManager::Sweep() {
  if (passes_ > 0) return;
  // A tween taken into a sequence goes as well, so that only the sequence drives it.
  std::erase_if(tweens_, [](const TweenPtr& tween) { return !Plays(*tween); });
}

}  // namespace engine
