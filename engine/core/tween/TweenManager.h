#pragma once

#include <vector>

#include "engine/core/tween/Tween.h"

namespace engine {

// Plays every tween made through `Tweens::`, in the order they were made. The engine's frame driver
// calls Update once per frame, after the frame's scripts. Tweens made or ended from inside a tween's
// callback during Update are safe: a new tween plays from the next Update on. The operations by id
// act on tweens the manager plays, not on tweens inside sequences.
class TweenManager {
 public:
  static TweenManager& Instance();

  // With room for a busy level's tweens, so that tweens started in play grow nothing.
  TweenManager() { tweens_.reserve(kReservedTweens); }
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Add(TweenPtr tween);
  // Advances real-time tweens by `unscaledDt` and the others by `scaledDt` seconds.
  void Update(float scaledDt, float unscaledDt);
  // Each returns the number of active tweens it acted on.
  int Kill(int id, bool complete = false);
  int Pause(int id);
  int Play(int id);
  int KillAll(bool complete = false);
  // Tweens still to play or finish, paused ones included.
  int ActiveCount() const;

 private:
  // Calls `action` on every active tween the manager plays whose id matches (any id when `all`); tweens
  // added meanwhile are not included.
  template <class Action>
  int ForEach(bool all, int id, Action action);
  // Drops ended tweens and tweens taken into a sequence, unless a pass over the list is running.
  void Sweep();

  static constexpr size_t kReservedTweens = 512;

  std::vector<TweenPtr> tweens_;
  int passes_ = 0;  // running passes over tweens_, nested through callbacks
  bool updating_ = false;
};

}  // namespace engine
