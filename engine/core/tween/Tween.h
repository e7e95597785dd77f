#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/tween/Ease.h"

namespace engine {

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// How a tween with more than one loop plays its later loops.
enum class LoopType {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every second loop plays backwards
  Incremental,  // each loop starts where the previous one ended and adds the same change
};

// One animation over time: a delay, then `loops` loops of `duration` seconds each, shaped by an easing
// curve. Subclasses decide what a point of a loop shows (a value, or a sequence of other tweens).
//
// A tween made through `Tweens::` is registered with the TweenManager and plays from the next update
// on; the setters below are meant to be chained right after making it. A tween appended to a sequence
// is owned and driven by that sequence. A tween stops being active when it completes, is killed, or
// finds its target gone; OnKill reports each of these ends, OnComplete only completion.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  static constexpr int kEndless = -1;

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  TweenPtr SetEase(Ease ease);
  // `loops` is kEndless or at least 1; a yo-yo loop of 2 goes out and back.
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenPtr SetId(int id);
  // Seconds to wait before starting; set before the tween starts.
  TweenPtr SetDelay(float seconds);
  // True: advance with unscaled time, so the tween runs on while the time scale is 0.
  TweenPtr SetUpdate(bool realTime);
  // The end value becomes start + end value; for value tweens only, before they start.
  virtual TweenPtr SetRelative();
  TweenPtr OnComplete(std::function<void()> callback);
  TweenPtr OnUpdate(std::function<void()> callback);
  TweenPtr OnKill(std::function<void()> callback);
  // A liveness test of what the tween animates; once it reports false the tween ends silently: no
  // more values, no completion.
  TweenPtr SetTarget(std::function<bool()> alive);

  void Pause();
  void Play();
  // Ends the tween. With `complete`, it first jumps to its end value and fires OnComplete; an endless
  // tween ends at the end of the loop it is in.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  bool IsActive() const { return active_; }
  bool IsPlaying() const;
  // At its end: true once completed (inside a sequence, until the sequence moves it back).
  bool IsComplete() const { return completed_; }
  bool IsInSequence() const { return !parent_.expired(); }
  std::optional<int> Id() const { return id_; }
  bool IsRealTime() const { return realTime_; }
  // Seconds of one loop.
  float Duration() const { return static_cast<float>(duration_); }
  // Seconds played since the delay ended, over all loops.
  float Elapsed() const;
  int CompletedLoops() const;

 protected:
  explicit Tween(double duration);

  // Called once, when the delay is over and the tween starts (value tweens read their start here).
  virtual void Begin() {}
  // Shows the point `fraction` (0..1, not eased) of loop `loop`; loops may be skipped between calls.
  virtual void Apply(int loop, float fraction) = 0;
  // Shows the start state again, as before the first loop, without firing any callback.
  virtual void ShowStart() { Apply(0, 0); }
  // Called once when the tween stops being active.
  virtual void Ended() {}
  virtual bool SupportsIncrementalLoops() const { return true; }
  // Fails with std::logic_error naming `what` once the tween has started.
  void RequireNotStarted(const char* what) const;

  double duration_;
  Ease ease_ = Ease::OutQuad;
  LoopType loopType_ = LoopType::Restart;
  bool relative_ = false;

 private:
  friend class TweenManager;
  friend class Sequence;

  // Seconds from the start of the delay to the end of the last loop; infinite when endless.
  double Span() const;
  // Advances a tween the manager drives by `dt` seconds.
  void Advance(double dt);
  // Shows the state `time` seconds after the delay began; a sequence moves its tweens with this.
  void GotoTime(double time);
  // Back to the start state, ready to play again (a sequence restarting its loop).
  void Rewind();
  void ShowLoop(int loop, float fraction, bool finished);
  // Checks the target; ends the tween silently when it is gone.
  bool TargetAlive();
  void End();

  double delay_ = 0;
  int loops_ = 1;
  std::optional<int> id_;
  bool realTime_ = false;
  std::function<void()> onComplete_, onUpdate_, onKill_;
  std::function<bool()> alive_;
  std::weak_ptr<Tween> parent_;

  double elapsed_ = 0;    // since the delay began
  int loop_ = 0;          // the loop last shown
  bool managed_ = false;  // added to a TweenManager
  bool started_ = false;
  bool playing_ = true;
  bool active_ = true;
  bool completed_ = false;
  bool ending_ = false;  // being killed or ended: a callback asking again changes nothing
};

}  // namespace engine
