#pragma once

#include <optional>
#include <string>
#include <utility>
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
  // Levels to play in a row; the run ends earlier on a loss.
  int levels = 1;
  // Seconds of game time the rewards after a win may take before the run gives up on them.
  double rewardTimeout = 60;
};

// Plays the game like a good player, through the same touches a player makes: presses play, and at every
// floor with living enemies shoots the nearest enemy it can hit (the head when it can, else the body) as
// soon as the gun's fire delay allows, after a short human pause drawn from the run's random numbers; it
// arms the super power when the meter is full (on a boss level, at the boss's floor) and takes the random
// reward when the level offers one. A level ends when the win or the lose panel shows (or the time runs out).
// After a win it takes the rewards as a player would, choosing by the run's random numbers between the plain
// and the extra coins, claiming or skipping a new gun, claiming or declining a gift, and plays on into the
// next level until it has played `levels` levels; a loss ends the run. An engine module, so that it outlives
// scene loads. It decides at the end of a frame, on what the frame left on the screen, and its touches arrive
// with the next frame's input, as a finger's would.
class AutoplayBot : public engine::EngineModule {
 public:
  explicit AutoplayBot(engine::Input& input, AutoplaySettings settings = {});

  void EndFrame() override;

  // Every level asked for was played and the next one has started, or a level was lost.
  bool Done() const { return done_; }
  // The rewards after a win did not lead to the next level in time: the game's flow is stuck.
  bool RewardsStalled() const { return stalled_; }
  const std::vector<AutoplayLevelResult>& Results() const { return results_; }
  bool AllWon() const;
  // The level being played as it stands, while it has not ended.
  std::optional<AutoplayLevelResult> InProgress() const;

 private:
  enum class Action { None, Play, SuperPower, Shoot, Pick, Coins, Offer, Gift };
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
  // After a win: the next button of the rewards to press, if one can be pressed now.
  std::optional<std::pair<Action, engine::Vec2>> RewardPress(const UiManager& ui) const;
  void TakeRewards(const UiManager& ui, double realNow);
  // The random reward's pick button when it can be pressed.
  static std::optional<engine::Vec2> PickPoint(const UiManager& ui);
  static double PickerWait(const UiManager& ui);
  void ReleaseTouch();

  static std::optional<engine::Vec2> PressablePoint(const engine::GameObject* button);
  static bool Playing(const UiManager& ui);
  static bool AtFloorWithLivingEnemies(const PlayerMovement& walker);
  // While a boss lives the power is kept for the boss's floor, where plain ropes fall short.
  static bool PowerWanted(const PlayerMovement* walker);
  std::optional<Shot> NextShot(const PlayerMovement& walker, const RopeGun& gun) const;
  std::optional<Shot> ShotAt(Enemy& enemy, const RopeGun& gun) const;
  bool RopeFlyingAt(const Enemy& enemy) const;
  void WatchFalls();

  engine::Input& input_;
  AutoplaySettings settings_;
  std::vector<AutoplayLevelResult> results_;
  bool done_ = false;
  bool stalled_ = false;
  // Between a win and the next level's scene: taking the rewards, as chosen at the win.
  bool rewards_ = false;
  double rewardsStart_ = 0;
  bool extraCoins_ = false, claimGun_ = false, claimGift_ = false;
  // When the start screen of this level was first seen up.
  std::optional<double> startScreenAt_;

  engine::Handle<UiManager> ui_;
  double levelStart_ = 0;
  int shots_ = 0;
  std::vector<std::string> freeFalls_;
  std::vector<engine::Handle<Enemy>> fallen_;
  // Scratch for the enemies looked at each frame, and for the candidates of the next shot by distance.
  std::vector<engine::GameObject*> enemies_;
  mutable std::vector<std::pair<float, Enemy*>> nearest_;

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
