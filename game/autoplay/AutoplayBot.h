#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace game {

class Enemy;
class PlayerMovement;
class RopeGun;
class UiManager;

// How one level went for the bot.
struct AutoplayLevelResult {
  enum class Outcome { Win, Loss, TimedOut, Unfinished };

  int level = 0;
  Outcome outcome = Outcome::Unfinished;
  double seconds = 0;  // game time from the level's scene start to its end
  int shots = 0;
  int enemiesDown = 0;
  // Enemies that went over an edge with no rope, blast or ball on them: a level that hands out free kills.
  std::vector<std::string> freeFalls;

  // "LEVEL 2: win in 41.3 s, 17 shots, 8 enemies down"; a timed-out level is a loss "(timed out)".
  std::string Line() const;
};

struct AutoplaySettings {
  // Seconds of game time after which a level that is neither won nor lost counts as lost.
  double timeout = 300;
};

// Plays the game like a good player, through the same touches a player makes: presses play, and at every
// floor with living enemies shoots the nearest enemy it can hit (the head when it can, else the body) as
// soon as the gun's fire delay allows, after a short human pause drawn from the run's random numbers; it
// arms the super power when the meter is full. It plays the level it starts in until the win or the lose
// panel shows (or the time runs out), then reports it and stops touching. An engine module, so that it
// outlives scene loads. It decides at the end of a frame, on what the frame left on the screen, and its
// touches arrive with the next frame's input, as a finger's would.
class AutoplayBot : public engine::EngineModule {
 public:
  explicit AutoplayBot(engine::Input& input, AutoplaySettings settings = {});

  void EndFrame() override;

  bool Done() const { return !results_.empty(); }
  const std::vector<AutoplayLevelResult>& Results() const { return results_; }
  bool AllWon() const;
  // The level being played as it stands, while it has not ended.
  std::optional<AutoplayLevelResult> InProgress() const;

 private:
  enum class Action { None, Play, SuperPower, Shoot };
  struct Shot {
    engine::Handle<Enemy> enemy;
    engine::Vec2 screenPoint;
  };

  AutoplayLevelResult Snapshot(AutoplayLevelResult::Outcome outcome, double now) const;
  void StartLevel(UiManager& ui, double now);
  bool CheckEnd(const UiManager& ui, double now);
  void CountShot();
  // True once the human pause before `action` (on `target`) is over; a new wish starts a new pause.
  bool Ready(Action action, const engine::Handle<Enemy>& target, double realNow);
  void Tap(engine::Vec2 screenPoint);
  void ReleaseTouch();

  static std::optional<engine::Vec2> PressablePoint(const engine::GameObject* button);
  static bool Playing(const UiManager& ui);
  static bool AtFloorWithLivingEnemies(const PlayerMovement& walker);
  std::optional<Shot> NextShot(const PlayerMovement& walker, const RopeGun& gun) const;
  std::optional<Shot> ShotAt(Enemy& enemy, const RopeGun& gun) const;
  bool RopeFlyingAt(const Enemy& enemy) const;
  void WatchFalls();

  engine::Input& input_;
  AutoplaySettings settings_;
  std::vector<AutoplayLevelResult> results_;

  engine::Handle<UiManager> ui_;
  double levelStart_ = 0;
  int shots_ = 0;
  std::vector<std::string> freeFalls_;
  std::vector<engine::Handle<Enemy>> fallen_;

  Action planned_ = Action::None;
  engine::Handle<Enemy> plannedTarget_;
  double actAt_ = 0;

  // The finger on the screen and how many more frames it stays down.
  std::optional<engine::Vec2> finger_;
  int holdFrames_ = 0;
  // A touch meant to fire: the next frame tells whether the gun did.
  bool shotPending_ = false;
  // The enemy the bot is after, and the last rope fired with the enemy it was meant for.
  engine::Handle<Enemy> target_;
  engine::Handle<engine::GameObject> rope_;
  engine::Handle<Enemy> ropeTarget_;
  // Learnt from the first rope fired: until then the bot does not lead moving targets.
  float ropeAcceleration_ = 0;
};

}  // namespace game
