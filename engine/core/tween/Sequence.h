#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/tween/Tween.h"

namespace engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

// A timeline of tweens and callbacks that plays as one tween. Its tweens are owned and driven by it:
// each starts (reads its start value) when the timeline reaches it, and fires its own OnComplete when
// the timeline passes its end. Callbacks fire when the timeline passes their time, in either direction
// (a yo-yo loop plays the timeline backwards). Its easing, linear unless set, shapes the timeline.
// The timeline is fixed once the sequence starts.
class Sequence final : public Tween {
 public:
  Sequence();

  // Adds `tween` after everything added so far.
  SequencePtr Append(TweenPtr tween);
  // Adds `tween` to start with the item appended last.
  SequencePtr Join(TweenPtr tween);
  // Adds `tween` to start `time` seconds into the timeline.
  SequencePtr Insert(float time, TweenPtr tween);
  SequencePtr AppendCallback(std::function<void()> callback);
  SequencePtr AppendInterval(float seconds);

 private:
  struct Entry {
    double start;
    TweenPtr tween;                  // or
    std::function<void()> callback;  // fired when the timeline passes `start`
    double local = -1;               // the tween's time last shown; -1 before it starts
  };

  void Apply(int loop, float fraction) override;
  void ShowStart() override;
  void Ended() override;
  bool SupportsIncrementalLoops() const override { return false; }

  SequencePtr Self();
  // Fails with std::logic_error once the timeline is fixed.
  void RequireEditable(const char* what) const;
  void Add(double start, TweenPtr tween);
  void AddEntry(Entry entry);
  // The timeline position of a point of a loop.
  double Position(int loop, float fraction) const;
  void MovePlayhead(double to);
  // The next callback time strictly between the playhead and `to`, or `to`.
  double NextStop(double to) const;
  void MoveEntry(Entry& entry, double from, double to);
  void RewindTweens();

  // By start time, then by order of adding; in the block pool, like the sequence itself (Tweens::Sequence),
  // so that a sequence made in play takes no heap memory.
  std::vector<Entry, PoolAllocator<Entry>> entries_;
  double lastStart_ = 0;
  double playhead_;     // -infinity before the timeline starts, so callbacks at 0 fire
  int shownLoop_ = -1;  // -1 before the first loop is shown
  int moving_ = 0;      // nested playhead moves: entries are released only outside them
};

}  // namespace engine
