/*
 * Checks coroutines run by components: when each kind of wait resumes, and what ends a routine
 * early. A Host starts its routines through StartRoutine, which runs the body at once up to its
 * first wait; the engine then resumes it in later frames or physics steps. Tests follow progress
 * through the host's log and tick counter, and through the engine's count of live routines.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct Host : Component {
  std::vector<std::string> log;
  int ticks = 0;

  // The waits run one after the other, so the real-time wait begins only when the game-time wait
  // has ended.
  Routine Timed() {
    log.push_back("begin");
    co_await WaitForSeconds(0.5f);
    log.push_back("game");
    co_await WaitForSecondsRealtime(0.5f);
    log.push_back("real");
  }
  Routine Zero() {
    co_await WaitForSeconds(0);
    log.push_back("zero");
  }
  // Counts before waiting, so ticks is 1 as soon as the routine starts and then grows by one per
  // frame. It never finishes by itself, so something else has to end it.
  Routine Counter() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  Routine Steps() {
    co_await NextFixedStep{};
    log.push_back("step");
  }
};

class Routines : public testsupport::EngineFixture {
 protected:
  Host* host = nullptr;
  void SetUp() override {
    LoadScene([this](Scene&) { host = GameObject::Create("Host")->AddComponent<Host>(); });
  }
};

}  // namespace

TEST_F(Routines, RunAtOnceToTheFirstWaitThenFollowGameAndRealTime) {
  host->StartRoutine(host->Timed());
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
  Frames(29);  // frames are 1/60 s: game time reaches 0.5 s in frame 30
  EXPECT_EQ(host->log.size(), 1u);
  Frames(1);
  EXPECT_EQ(host->log.back(), "game");
  Frames(29);
  EXPECT_EQ(host->log.back(), "game");
  // The real-time wait began in frame 30 and takes 30 frames of its own, so it ends in frame 60.
  Frames(1);
  EXPECT_EQ(host->log.back(), "real");
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  host->StartRoutine(host->Timed());
  Time::SetTimeScale(0);
  // Two seconds of real time pass, four times the first wait, yet no game time does.
  Seconds(2);
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(engine.GetClock().stepCount, 0u);  // no physics while paused
  Time::SetTimeScale(1);
  Seconds(0.51);
  Time::SetTimeScale(0);
  Seconds(0.51);  // the real-time wait runs on while paused
  EXPECT_EQ(host->log.back(), "real");
}

TEST_F(Routines, ScaledTimeRunsFasterUnderAHigherTimeScale) {
  host->StartRoutine(host->Timed());
  Time::SetTimeScale(2);
  // At double speed 0.26 s of real time is 0.52 s of game time, just past the 0.5 s wait.
  Seconds(0.26);
  EXPECT_EQ(host->log.back(), "game");
}

TEST_F(Routines, ZeroWaitAndNextFrameResumeInTheNextFrame) {
  host->StartRoutine(host->Zero());
  host->StartRoutine(host->Counter());
  EXPECT_TRUE(host->log.empty());
  EXPECT_EQ(host->ticks, 1);
  Frames(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"zero"}));
  EXPECT_EQ(host->ticks, 2);
}

TEST_F(Routines, ZeroWaitAndNextFrameStartedDuringAFrameResumeInTheNextFrame) {
  struct Starter : Component {
    std::vector<std::string> log;
    bool updated = false;
    // from is taken by value because the coroutine outlives the call: a reference to the caller's
    // temporary string would dangle after the first wait.
    Routine Wait(std::string from, bool zeroSeconds) {
      // Read before any wait, so it holds the frame in which the routine was started.
      uint64_t begun = Time::FrameCount();
      if (zeroSeconds)
        co_await WaitForSeconds(0);
      else
        co_await NextFrame{};
      log.push_back(from + (zeroSeconds ? " zero" : " next") + " after " +
                    std::to_string(Time::FrameCount() - begun));
    }
    void StartBoth(const std::string& from) {
      StartRoutine(Wait(from, true));
      StartRoutine(Wait(from, false));
    }
    void Start() override { StartBoth("Start"); }
    void Update() override {
      if (updated) return;
      updated = true;
      StartBoth("Update");
    }
  };
  auto* s = host->GetGameObject().AddComponent<Starter>();
  Frames(1);  // Start and the first Update both run in this frame, before its routine phase
  // The routine phase still follows in this frame, but it must not resume waits begun earlier in
  // the same frame.
  EXPECT_TRUE(s->log.empty());
  Frames(1);
  EXPECT_EQ(s->log, (std::vector<std::string>{"Start zero after 1", "Start next after 1",
                                              "Update zero after 1", "Update next after 1"}));
}

TEST_F(Routines, StepWaitsFollowPhysicsSteps) {
  host->StartRoutine(host->Steps());
  Frames(1, 0.01);  // no step due yet
  EXPECT_TRUE(host->log.empty());
  // The two frames add up to 0.02 s, which makes the first step due.
  Frames(1, 0.01);
  EXPECT_EQ(host->log, (std::vector<std::string>{"step"}));
}

TEST_F(Routines, EndOnDeactivationButNotOnDisabling) {
  host->StartRoutine(host->Counter());
  host->SetEnabled(false);
  Frames(2);
  // One tick at the start plus one in each of two frames.
  EXPECT_EQ(host->ticks, 3);  // disabling the component leaves its routines running
  host->GetGameObject().SetActive(false);
  Frames(2);
  EXPECT_EQ(host->ticks, 3);
  host->GetGameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(host->ticks, 3);  // a stopped routine does not come back
  // Reactivation does not revive the old routine, but new ones may be started again.
  EXPECT_FALSE(host->StartRoutine(host->Counter()).id == 0);
}

TEST_F(Routines, InactiveObjectsCannotStartRoutinesAndDestroyEndsThem) {
  host->GetGameObject().SetActive(false);
  // A refused start returns a handle that tests false.
  EXPECT_FALSE(host->StartRoutine(host->Counter()));
  host->GetGameObject().SetActive(true);
  host->StartRoutine(host->Counter());
  Destroy(&host->GetGameObject());
  Frames(1);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, StopByHandleEndsThatRoutineAlone) {
  auto* other = host->GetGameObject().AddComponent<Host>();
  const RoutineHandle first = host->StartRoutine(host->Counter());
  other->StartRoutine(other->Counter());
  Frames(2);
  host->StopRoutine(first);
  Frames(2);
  // Both counters stood at 3 after two frames. The stopped one stays there while the other goes on
  // to 5, although they share an object.
  EXPECT_EQ(host->ticks, 3);
  EXPECT_EQ(other->ticks, 5);
}

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectEndsCleanly) {
  struct SelfOff : Component {
    int after = 0;
    Routine Run() {
      co_await NextFrame{};
      // Stops this very routine while its body is running, so its frame cannot be freed until it
      // reaches the next wait.
      GetGameObject().SetActive(false);
      ++after;  // the code up to the next wait still runs
      co_await NextFrame{};
      ++after;
    }
  };
  auto* s = host->GetGameObject().AddComponent<SelfOff>();
  s->StartRoutine(s->Run());
  Frames(3);
  EXPECT_EQ(s->after, 1);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, InvokeAndInvokeRepeatingKeepTheirSchedule) {
  int once = 0, repeated = 0;
  host->Invoke([&] { ++once; }, 0.25f);
  host->InvokeRepeating([&] { ++repeated; }, 1.0f, 0.1f);
  Frames(14);  // 0.233 s
  EXPECT_EQ(once, 0);
  Frames(1);
  EXPECT_EQ(once, 1);
  Frames(44);  // 0.983 s
  EXPECT_EQ(repeated, 0);
  Frames(61);  // to 2.0 s: calls at 1.0, 1.1, ..., 2.0
  // Calls must keep to the schedule rather than count from the frame that ran the last one. One
  // frame of drift per call would space them 7 frames apart instead of 6 and give 9 calls.
  EXPECT_EQ(repeated, 11);
}
