/*
 * Decides at the end of a frame what a player would press next and queues the touch as pointer
 * events. EndFrame is the hub: it ties itself to the current UiManager, then either takes the
 * rewards of a won level or settles the last shot, looks for falls, checks for the end and lifts a
 * held finger before it picks a new press. A wish passes through Ready, which holds it for a drawn
 * pause, then Tap, which puts the finger down; ReleaseTouch lifts it in a later frame. Pauses are
 * measured in real time, the level and reward limits in game time.
 */
#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/RopeAim.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunTimeUsed.h"
#include "game/flow/UiManager.h"
#include "game/flow/UiPaths.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RopeGun.h"
#include "game/player/RopeGunMover.h"
#include "game/progression/GiftPanelManager.h"
#include "game/progression/RandomGunManager.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kFinger = 0;
// Index into UiManager's _gamePlayBtns; EndFrame checks the list's size before using it.
constexpr size_t kSuperPowerButton = 1;
// Enemies a level holds at most (the level files' bound): room for all of them among the targets.
constexpr size_t kMostTargets = 20;

// Human pauses, in seconds: before pressing play, before arming the power, before the first shot at an
// enemy and before a further shot at the same one once the gun is ready again.
struct Pause {
  float min, max;
};
constexpr Pause kPlayPause{0.4f, 1.0f};
constexpr Pause kPowerPause{0.25f, 0.6f};
constexpr Pause kNewTargetPause{0.25f, 0.5f};
constexpr Pause kFollowUpPause{0.08f, 0.25f};
// Ready falls back on this for the random reward's pick as well as for the coins, the gun offer
// and the gift.
constexpr Pause kRewardPause{0.4f, 1.2f};
// How long the random reward may take to come after the start screen is up, up to level 10 and after.
constexpr double kPickerWaitEarly = 1.6;
constexpr double kPickerWaitLate = 3.1;
// Frames a finger stays on the screen: from, to (exclusive).
constexpr int kHoldFramesMin = 1;
// The draw gives 1 or 2: with 1 the finger lifts at the first ReleaseTouch after the press, with 2
// at the second.
constexpr int kHoldFramesMax = 3;

// A body part sinking faster than this is falling off its platform: not worth a rope.
constexpr float kFallSpeed = 3;
// Leading a target: its drift is capped (a ragdoll flung by a hit says little about where it goes), and
// the rope sets off about a frame and a physics step after the decision.
constexpr float kMaxDrift = 6;
constexpr float kTouchLatency = 0.04f;
// Moving the aim point changes the rope's distance and so its flight time, hence a second round.
constexpr int kLeadRounds = 2;
// Rays run a little past the part's centre so that they reach its surface from any side.
constexpr float kRayMargin = 0.5f;

bool Shown(const engine::Handle<GameObject>& panel) {
  return panel && panel->ActiveInHierarchy();
}

// Draws from the global generator, so a new pause shifts whatever is drawn from it later.
float Draw(Pause pause) {
  return engine::Random::Global().Range(pause.min, pause.max);
}

// The first solid object on the way from `from` to `to` is `object`, or nothing stands in the way and
// `emptyIsClear`.
bool FirstOnTheWay(Vec3 from, Vec3 to, const GameObject& object, bool emptyIsClear) {
  const Vec3 way = to - from;
  engine::RaycastHit hit;
  // Triggers are ignored so that an enemy's player detector, which sits inside the body, does not
  // count as an obstacle.
  if (!engine::Physics::Raycast(from, way, hit, way.Magnitude() + kRayMargin, RopeGun::AimMask(),
                                engine::QueryTriggers::Ignore))
    return emptyIsClear;
  // The match is by object, so a hit on another part of the same enemy counts as blocked.
  return hit.collider && &hit.collider->GetGameObject() == &object;
}

// A negative index turns into a huge size_t, so the one comparison rejects it along with those
// past the end.
GameObject* PartOf(const Enemy& enemy, int part) {
  if (static_cast<size_t>(part) >= enemy.rb.size()) return nullptr;
  engine::Rigidbody* body = enemy.rb[static_cast<size_t>(part)].Get();
  return body ? &body->GetGameObject() : nullptr;
}

// The box's centre is in local space and has to be transformed; without a box the part's origin
// stands in.
Vec3 CentreOf(const GameObject& part) {
  const auto* box = part.GetComponent<engine::BoxCollider>();
  return part.GetTransform().TransformPoint(box ? box->Center() : Vec3::Zero());
}

// The vertical speed is dropped before the cap is applied, so a fall does not use up part of it. A
// velocity of (8, -2, 6) becomes (8, 0, 6), of length 10, and is scaled to (4.8, 0, 3.6).
Vec3 DriftOf(const GameObject& part) {
  const auto* body = part.GetComponent<engine::Rigidbody>();
  if (!body) return Vec3::Zero();
  Vec3 drift = body->Velocity();
  drift.y = 0;
  return drift.Magnitude() > kMaxDrift ? drift.Normalized() * kMaxDrift : drift;
}

// Alive, still in the level and not on its way down into the water or the depths.
bool Standing(const Enemy& enemy) {
  if (enemy.dead || enemy.falling || !enemy.GetGameObject().ActiveInHierarchy()) return false;
  const GameObject* body = PartOf(enemy, EnemyBody::kBody);
  const auto* rigidbody = body ? body->GetComponent<engine::Rigidbody>() : nullptr;
  // A vertical speed of -2.9 still stands, -3 does not; an enemy without a rigidbody on its body
  // part is no target either.
  return rigidbody && rigidbody->Velocity().y > -kFallSpeed;
}

// Null for a missing or disabled button, which PressablePoint turns into "nothing to press".
const GameObject* ButtonObject(const engine::Handle<engine::ui::Button>& button) {
  return button && button->Interactable() ? &button->GetGameObject() : nullptr;
}

// Climbs from the object to the root, so a label or icon inside a button counts as the button.
bool IsOrIsUnder(const GameObject& object, const GameObject& ancestor) {
  for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (&t->GetGameObject() == &ancestor) return true;
  return false;
}

}  // namespace

// A level that timed out after one shot reads "LEVEL 3: loss (timed out) in 300.0 s, 1 shot, 0
// enemies down"; snprintf cuts the text at the buffer's size.
std::string AutoplayLevelResult::Line() const {
  const bool unfinished = outcome == Outcome::Unfinished;
  const char* result = outcome == Outcome::Win ? "win" : unfinished ? "unfinished" : "loss";
  char line[200];
  std::snprintf(line, sizeof line, "LEVEL %d: %s%s %s %.1f s, %d shot%s, %d %s down", level, result,
                outcome == Outcome::TimedOut ? " (timed out)" : "", unfinished ? "after" : "in", seconds,
                shots, shots == 1 ? "" : "s", enemiesDown, enemiesDown == 1 ? "enemy" : "enemies");
  return line;
}

AutoplayBot::AutoplayBot(engine::Input& input, AutoplaySettings settings)
    : input_(input), settings_(settings) {
  // NextShot refills this list whenever it looks past its current target; with the room reserved
  // here it need not allocate unless there are more candidates than that.
  nearest_.reserve(kMostTargets);
}

// Also true while there are no results, and a level in progress is not looked at, so read it
// together with Done().
bool AutoplayBot::AllWon() const {
  return std::all_of(results_.begin(), results_.end(), [](const AutoplayLevelResult& r) {
    return r.outcome == AutoplayLevelResult::Outcome::Win;
  });
}

// Reads the level and the kill count from the live objects, so it has to run while the level's
// scene is still there; a missing object gives 0.
AutoplayLevelResult AutoplayBot::Snapshot(AutoplayLevelResult::Outcome outcome, double now) const {
  AutoplayLevelResult result;
  result.level = ui_ ? ui_->Level : 0;
  result.outcome = outcome;
  result.seconds = now - levelStart_;
  result.shots = shots_;
  result.enemiesDown = GameManager::instance ? GameManager::instance->EnemyDown : 0;
  result.freeFalls = freeFalls_;
  return result;
}

std::optional<AutoplayLevelResult> AutoplayBot::InProgress() const {
  // During the rewards the won level is already in results_, and reporting it here would count it
  // twice.
  if (Done() || rewards_ || !ui_) return std::nullopt;
  return Snapshot(AutoplayLevelResult::Outcome::Unfinished, engine::Engine::Current().GetClock().gameTime);
}

void AutoplayBot::EndFrame() {
  if (Done()) return;
  UiManager* ui = UiManager::instance;
  if (!ui) return;
  const engine::Clock& clock = engine::Engine::Current().GetClock();
  // A new level scene (the saved-level redirect of the first frame included) is a fresh start; after a
  // win it is the next level, which ends the run once enough levels were played.
  if (ui_.Get() != ui) {
    // With levels = 2, the first win leaves one result and the next scene starts level two; the
    // second win leaves two, and the scene after it ends the run. A new scene without a win behind
    // it just restarts the bookkeeping.
    if (rewards_ && static_cast<int>(results_.size()) >= settings_.levels) {
      done_ = true;
      return;
    }
    StartLevel(*ui, clock.gameTime);
  }
  const double now = clock.realTime;
  if (rewards_) {
    TakeRewards(*ui, now);
    // The win stays in results_, so AllWon() can still be true after a stall; stalled_ is what
    // tells them apart.
    if (clock.gameTime - rewardsStart_ >= settings_.rewardTimeout) done_ = stalled_ = true;
    return;
  }
  // The touch queued at the end of the last frame has been handled by now. Counting shots and
  // falls before CheckEnd puts those of the level's last frame into its result.
  if (shotPending_) CountShot();
  WatchFalls();
  if (CheckEnd(*ui, clock.gameTime)) return;
  if (finger_) {
    ReleaseTouch();
    return;
  }

  // While the pick button can be pressed the frame ends here, ready or not, so nothing else
  // replaces the plan and restarts its pause.
  if (std::optional<Vec2> pick = PickPoint(*ui)) {
    if (Ready(Action::Pick, nullptr, now)) Tap(*pick);
    return;
  }
  if (ui->InitComplete && !startScreenAt_) startScreenAt_ = now;
  // On level 5, with the start screen first seen at 100.0, nothing below runs before 101.6, and
  // the play pause of 0.4 to 1.0 s begins only then. The line above has given startScreenAt_ its
  // value.
  if (ui->InitComplete && now - *startScreenAt_ < PickerWait(*ui)) return;
  if (std::optional<Vec2> play = ui->InitComplete ? PressablePoint(ui->playBtn.Get()) : std::nullopt) {
    if (Ready(Action::Play, nullptr, now)) Tap(*play);
    return;
  }
  if (!Playing(*ui)) {
    // Dropping the plan makes the next wish start with a fresh pause.
    planned_ = Action::None;
    return;
  }

  // Playing has just checked that the instance exists.
  const GameManager& game = *GameManager::instance;
  const PlayerMovement* walker = ui->playerMovement.Get();
  if (game.powerLeft >= GameManager::kPowerMax && !game.Power && !game.SpecialPower &&
      kSuperPowerButton < ui->_gamePlayBtns.size() && PowerWanted(walker)) {
    const engine::ui::Button* button = ui->_gamePlayBtns[kSuperPowerButton].Get();
    // If the button cannot be pressed, control falls through to shooting instead of waiting for
    // it.
    if (std::optional<Vec2> power =
            button && button->Interactable() ? PressablePoint(&button->GetGameObject()) : std::nullopt) {
      if (Ready(Action::SuperPower, nullptr, now)) Tap(*power);
      return;
    }
  }

  const RopeGun* gun = ui->_ropeGun.Get();
  std::optional<Shot> shot;
  // While the gun is in its fire delay there is no shot and the plan is dropped, so the follow-up
  // pause starts once the gun is ready.
  if (walker && gun && !gun->inFire && AtFloorWithLivingEnemies(*walker)) shot = NextShot(*walker, *gun);
  if (!shot) {
    planned_ = Action::None;
    return;
  }
  // Set before the pause is over: NextShot tries this enemy first in the next frame, so small
  // changes in distance do not switch targets and restart the pause.
  target_ = shot->enemy;
  if (!Ready(Action::Shoot, shot->enemy, now)) return;
  // The shot was worked out anew this frame, so the touch goes where the enemy is now, not where
  // it was when the pause began.
  Tap(shot->screenPoint);
  shotPending_ = true;
}

// Clears what belongs to one level. The results and the learnt rope acceleration carry over, and a
// finger still down is left for ReleaseTouch to lift.
void AutoplayBot::StartLevel(UiManager& ui, double now) {
  ui_ = &ui;
  rewards_ = false;
  startScreenAt_.reset();
  levelStart_ = now;
  shots_ = 0;
  freeFalls_.clear();
  fallen_.clear();
  planned_ = Action::None;
  shotPending_ = false;
  target_ = nullptr;
  rope_ = nullptr;
  ropeTarget_ = nullptr;
}

void AutoplayBot::WatchFalls() {
  GameObject::FindGameObjectsWithTag("Enemy", enemies_);
  for (GameObject* object : enemies_) {
    Enemy* enemy = object->GetComponent<Enemy>();
    // An enemy that was hit or pushed did not fall for free.
    if (!enemy || !enemy->fellOff || enemy->hitOrPushed) continue;
    if (std::any_of(fallen_.begin(), fallen_.end(), [&](const auto& e) { return e.Get() == enemy; }))
      continue;
    // fellOff can stay set for many frames; remembering the enemy keeps it to one report per
    // level.
    fallen_.emplace_back(enemy);
    const Vec3 at = enemy->root ? enemy->root->GetTransform().Position() : object->GetTransform().Position();
    char line[160];
    std::snprintf(line, sizeof line, "an enemy of floor %d went over an edge near (%.1f, %.1f, %.1f)",
                  enemy->_PositionIndex, static_cast<double>(at.x), static_cast<double>(at.y),
                  static_cast<double>(at.z));
    freeFalls_.emplace_back(line);
  }
}

bool AutoplayBot::CheckEnd(const UiManager& ui, double now) {
  using Outcome = AutoplayLevelResult::Outcome;
  const auto& panels = ui.UiPanel;
  const bool won = panels.size() > UiManager::kWinPanel && Shown(panels[UiManager::kWinPanel]);
  const bool lost = panels.size() > UiManager::kLosePanel && Shown(panels[UiManager::kLosePanel]);
  // The panels go before the clock: a win that shows in the very frame the time runs out is still
  // a win.
  const bool timedOut = !won && !lost && now - levelStart_ >= settings_.timeout;
  if (!won && !lost && !timedOut) return false;
  results_.push_back(Snapshot(won ? Outcome::Win : lost ? Outcome::Loss : Outcome::TimedOut, now));
  if (finger_) {
    // Makes ReleaseTouch lift the finger at once. After a loss EndFrame returns early, and the
    // finger would otherwise stay down.
    holdFrames_ = 0;
    ReleaseTouch();
  }
  planned_ = Action::None;
  if (!won) {
    done_ = true;
    return true;
  }
  rewards_ = true;
  rewardsStart_ = now;
  // Drawn once at the win, so that RewardPress, asked again frame after frame, keeps to the same
  // choice. Range(0, 2) gives 0 or 1.
  engine::Random& random = engine::Random::Global();
  extraCoins_ = random.Range(0, 2) == 1;
  claimGun_ = random.Range(0, 2) == 1;
  claimGift_ = random.Range(0, 2) == 1;
  return true;
}

double AutoplayBot::PickerWait(const UiManager& ui) {
  // The level start may offer the random reward a while after the start screen is up (never on the
  // first level of a run): a player who has seen it come waits that long before pressing play.
  if (!RunTimeUsed::Instance || !RunTimeUsed::Instance->RndItemChance) return 0;
  // Level 10 still waits 1.6 s, level 11 waits 3.1 s.
  return ui.Level <= 10 ? kPickerWaitEarly : kPickerWaitLate;
}

std::optional<Vec2> AutoplayBot::PickPoint(const UiManager& ui) {
  const GameObject* panel = ui.RandomItemPanel.Get();
  const auto* picker =
      panel && panel->ActiveInHierarchy() ? panel->GetComponent<RandomGunManager>() : nullptr;
  return picker ? PressablePoint(ButtonObject(picker->rndBtn)) : std::nullopt;
}

// The order matters: a gift panel hides the gun offer from this choice, and both come before the
// coins. An empty result means wait, and the reward timeout in EndFrame bounds that wait.
std::optional<std::pair<AutoplayBot::Action, Vec2>> AutoplayBot::RewardPress(const UiManager& ui) const {
  auto press = [](Action action, const GameObject* button) -> std::optional<std::pair<Action, Vec2>> {
    if (std::optional<Vec2> point = PressablePoint(button)) return std::pair{action, *point};
    return std::nullopt;
  };
  const auto& panels = ui.UiPanel;
  if (panels.size() > UiManager::kGiftPanel && Shown(panels[UiManager::kGiftPanel])) {
    const GiftPanelManager* gift = GiftPanelManager::Instance;
    // Once the claim is under way there is nothing more to press on this panel.
    if (!gift || gift->claimClicked) return std::nullopt;
    return press(Action::Gift, ButtonObject(claimGift_ ? gift->ClaimBtn : gift->NoThanks));
  }
  // Button 0 takes the gun, button 1 turns it down.
  if (Shown(ui.NewGunUiPanel) && ui._takeNewGunBtns.size() > 1)
    return press(Action::Offer, ButtonObject(ui._takeNewGunBtns[claimGun_ ? 0 : 1]));
  if (ui.CoinCollecting || ui.BlockPanelStatus() || ui.Take5xCoin) return std::nullopt;
  if (!Shown(panels.at(UiManager::kWinPanel))) return std::nullopt;
  // The extra coins are the first button of the win panel's content; the plain one shows after a while.
  const GameObject* extra =
      engine::ChildOf(engine::ChildOf(panels[UiManager::kWinPanel].Get(), UiPaths::kWinContent),
                      UiPaths::kWinExtraCoinButton);
  // If the chosen button cannot be pressed yet the bot waits for it and does not switch to the
  // other one.
  return press(Action::Coins, extraCoins_ ? extra : ButtonObject(ui._normalCoinBtn));
}

void AutoplayBot::TakeRewards(const UiManager& ui, double realNow) {
  if (finger_) {
    ReleaseTouch();
    return;
  }
  std::optional<std::pair<Action, Vec2>> next = RewardPress(ui);
  if (!next) {
    planned_ = Action::None;
    return;
  }
  if (Ready(next->first, nullptr, realNow)) Tap(next->second);
}

void AutoplayBot::CountShot() {
  shotPending_ = false;
  const RopeGun* gun = ui_ ? ui_->_ropeGun.Get() : nullptr;
  // The bot only fires at a ready gun, so a gun in its fire delay now has just fired.
  if (!gun || !gun->inFire) return;
  ++shots_;
  rope_ = gun->RopeProjectile;
  // target_ is still the enemy of that touch, since EndFrame settles the shot before it chooses
  // again.
  ropeTarget_ = target_;
  if (const GameObject* rope = rope_.Get())
    if (const auto* mover = rope->GetComponent<RopeGunMover>()) ropeAcceleration_ = mover->speed;
}

// Called once a frame with the current wish; the pause is drawn only when the action or target
// changes. A wish first made at 20.0 with a pause of 0.3 is held back until 20.3. Tap clears the
// plan, so repeating the same action draws a new pause.
bool AutoplayBot::Ready(Action action, const engine::Handle<Enemy>& target, double realNow) {
  if (planned_ != action || !(plannedTarget_ == target)) {
    planned_ = action;
    plannedTarget_ = target;
    Pause pause = action == Action::Play         ? kPlayPause
                  : action == Action::SuperPower ? kPowerPause
                  : action != Action::Shoot      ? kRewardPause
                  : target == ropeTarget_        ? kFollowUpPause
                                                 : kNewTargetPause;
    actAt_ = realNow + static_cast<double>(Draw(pause));
  }
  return realNow >= actAt_;
}

void AutoplayBot::Tap(Vec2 screenPoint) {
  input_.Queue({engine::PointerEvent::Kind::Down, kFinger, screenPoint});
  finger_ = screenPoint;
  holdFrames_ = engine::Random::Global().Range(kHoldFramesMin, kHoldFramesMax);
  planned_ = Action::None;
}

// Needs a finger on the screen, as finger_ is read unchecked. Up goes to the point of the Down, so
// the touch does not move.
void AutoplayBot::ReleaseTouch() {
  if (--holdFrames_ > 0) return;
  input_.Queue({engine::PointerEvent::Kind::Up, kFinger, *finger_});
  finger_.reset();
}

// Works from the centre alone: a button whose centre is covered is passed over, and callers ask
// again in later frames.
std::optional<Vec2> AutoplayBot::PressablePoint(const GameObject* button) {
  if (!button || !button->ActiveInHierarchy()) return std::nullopt;
  const auto* rect = button->GetComponent<engine::ui::RectTransform>();
  if (!rect) return std::nullopt;
  const Vec2 centre = rect->ScreenBounds().Center();
  // Only a button that would take the press: nothing drawn over it.
  const engine::ui::Graphic* top = engine::ui::EventSystem::Raycast(centre);
  if (!top || !IsOrIsUnder(top->GetGameObject(), *button)) return std::nullopt;
  return centre;
}

// EndFrame dereferences GameManager::instance on the strength of this, so the null check has to
// stay.
bool AutoplayBot::Playing(const UiManager& ui) {
  const GameManager* game = GameManager::instance;
  const RopeGun* gun = ui._ropeGun.Get();
  return game && gun && gun->IsActiveAndEnabled() && !ui.FinishGame && !game->loseGame && !game->pause;
}

bool AutoplayBot::PowerWanted(const PlayerMovement* walker) {
  if (!walker) return true;
  const Enemy* boss = nullptr;
  for (const engine::Handle<Enemy>& h : walker->_enemys)
    if (const Enemy* enemy = h.Get(); enemy && !enemy->dead && enemy->isBoss) boss = enemy;
  // With walker->i at 3, a boss whose _PositionIndex is 2 lets the power go, one at 4 holds it
  // back. Without a living boss it may go at once.
  return !boss || (AtFloorWithLivingEnemies(*walker) && boss->_PositionIndex == walker->i - 1);
}

bool AutoplayBot::AtFloorWithLivingEnemies(const PlayerMovement& walker) {
  // The lower bound keeps the floor computed below from going negative.
  if (!walker.IsActiveAndEnabled() || walker.move || walker.Finish || walker.i < 1 || walker.i >= walker.len)
    return false;
  const int floor = walker.i - 1;
  return std::any_of(walker._enemys.begin(), walker._enemys.end(), [floor](const engine::Handle<Enemy>& h) {
    const Enemy* enemy = h.Get();
    return enemy && !enemy->dead && enemy->_PositionIndex == floor;
  });
}

// Stays with the current target while it can be hit, even beyond kIgnoreDistance, which limits the
// other candidates. When a rope is already on its way to it, ShotAt gives nothing and the nearest
// other enemy gets the next one.
std::optional<AutoplayBot::Shot> AutoplayBot::NextShot(const PlayerMovement& walker,
                                                       const RopeGun& gun) const {
  Enemy* current = target_.Get();
  if (current && Standing(*current))
    if (std::optional<Shot> shot = ShotAt(*current, gun)) return shot;
  const Vec3 from = walker.GetTransform().Position();
  // The list holds plain pointers, so its entries must not be used beyond this call.
  nearest_.clear();
  for (const engine::Handle<Enemy>& handle : walker._enemys) {
    Enemy* enemy = handle.Get();
    const GameObject* body = enemy ? PartOf(*enemy, EnemyBody::kBody) : nullptr;
    if (!body || enemy == current || !Standing(*enemy)) continue;
    const float distance = Vec3::Distance(from, body->GetTransform().Position());
    if (distance <= PlayerMovement::kIgnoreDistance) nearest_.emplace_back(distance, enemy);
  }
  // Nearest first, equals in the floor's order: an insertion sort is stable and, unlike std::stable_sort,
  // needs no buffer of its own.
  for (size_t k = 1; k < nearest_.size(); ++k)
    for (size_t j = k; j > 0 && nearest_[j].first < nearest_[j - 1].first; --j)
      std::swap(nearest_[j], nearest_[j - 1]);
  // Stops at the first enemy that can be hit, which spares the ray casts and aiming for those
  // further away.
  for (const auto& [distance, enemy] : nearest_)
    if (std::optional<Shot> shot = ShotAt(*enemy, gun)) return shot;
  return std::nullopt;
}

std::optional<AutoplayBot::Shot> AutoplayBot::ShotAt(Enemy& enemy, const RopeGun& gun) const {
  const engine::Camera* camera = gun._camera.Get();
  if (!camera || RopeFlyingAt(enemy)) return std::nullopt;
  const Vec3 eye = camera->GetTransform().Position();
  for (int part : {EnemyBody::kHead, EnemyBody::kBody}) {
    const GameObject* object = PartOf(enemy, part);
    if (!object || !object->ActiveInHierarchy()) continue;
    const Vec3 seen = CentreOf(*object);
    // The gun turns towards what lies under the finger, so the camera has to see the part itself;
    // a ray that hits nothing is no use here.
    if (!FirstOnTheWay(eye, seen, *object, false)) continue;
    Vec3 aimPoint = seen;
    std::optional<RopeAim::Solution> aim = RopeAim::Solve(*camera, gun, aimPoint);
    // Zero until a first rope has been fired, and the aim then stays on the part's present centre.
    if (ropeAcceleration_ > 0) {
      const Vec3 drift = DriftOf(*object);
      for (int round = 0; round < kLeadRounds && aim; ++round) {
        const float flight = RopeAim::FlightTime(Vec3::Distance(aim->muzzle, aimPoint), ropeAcceleration_);
        // Measured from where the part is now, so the rounds refine the lead and do not add up. A
        // drift of 2 with a flight of 0.46 s gives 2 × 0.5 = 1 unit.
        aimPoint = seen + drift * (flight + kTouchLatency);
        aim = RopeAim::Solve(*camera, gun, aimPoint);
      }
    }
    // A touch over the interface would land on it; the body may still offer a free point when the
    // head does not.
    if (!aim || engine::ui::EventSystem::IsPointOverUI(aim->screenPoint)) continue;
    // A led aim point can lie beside the part's present place, so a ray that meets nothing counts
    // as clear here.
    if (!FirstOnTheWay(aim->muzzle, aimPoint, *object, true)) continue;
    return Shot{&enemy, aim->screenPoint};
  }
  return std::nullopt;
}

// Keeps a second rope from being spent on an enemy until the first has stopped or gone inactive.
// Just the last rope fired is tracked, and one without a mover counts as not flying.
bool AutoplayBot::RopeFlyingAt(const Enemy& enemy) const {
  const GameObject* rope = rope_.Get();
  if (!rope || !rope->ActiveInHierarchy() || ropeTarget_.Get() != &enemy) return false;
  const auto* mover = rope->GetComponent<RopeGunMover>();
  return mover && !mover->_stop;
}

}  // namespace game
