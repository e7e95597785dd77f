/*
 * Checks the easing curves as plain functions, then tweens and sequences played through the shared
 * TweenManager, and last the calls that are refused. No clock is involved: a test makes its
 * tweens, advances the manager by fixed frame times and compares the animated value, the number of
 * setter calls and the callbacks that fired with figures worked out from duration, ease and loops.
 * The manager is one object for the whole process, so the tween fixture empties it around each
 * test. The tweens capture the test's locals by reference, which therefore have to outlive the
 * frames that play them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/tween/Tweens.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

// ---- Easing curves ----

const Ease kAllEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

class TweenEaseEndPoints : public ::testing::TestWithParam<Ease> {};

TEST_P(TweenEaseEndPoints, StartAtZeroEndAtOneAndClampOutside) {
  Ease ease = GetParam();
  // The ends are compared exactly, since a tween has to land on its end value. Times outside 0 to
  // 1 have to give the end values too, so that a frame running past the end cannot overshoot.
  EXPECT_EQ(Evaluate(ease, 0), 0.0f);
  EXPECT_EQ(Evaluate(ease, 1), 1.0f);
  EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
  EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
  // No jump next to the end points: the curve itself reaches them.
  EXPECT_NEAR(Evaluate(ease, 1e-5f), 0.0f, 0.01f);
  // The tolerance leaves room for curves that are steep at an end: InCirc at 1 - 1e-5 is 1 -
  // sqrt(2e-5), about 0.9955.
  EXPECT_NEAR(Evaluate(ease, 1 - 1e-5f), 1.0f, 0.01f);
}

// The name function supplies the suffix of each test name. GoogleTest wants these unique and made
// of letters, digits and underscores, so two curves must not share an EaseName.
INSTANTIATE_TEST_SUITE_P(AllCurves, TweenEaseEndPoints, ::testing::ValuesIn(kAllEases),
                         [](const auto& paramInfo) { return std::string(EaseName(paramInfo.param)); });

// The three variants of one curve, which the mirror test compares with each other. The order of
// the members matters, as the test unpacks them by position.
struct EaseFamily {
  Ease in, out, inOut;
  bool inOutFromIn = true;  // back and elastic InOut use their own constants
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EaseFamily. Without it a failing case would be printed as raw bytes.
void PrintTo(const EaseFamily& family, std::ostream* os) {
  *os << EaseName(family.inOut);
}

class TweenEaseFamily : public ::testing::TestWithParam<EaseFamily> {};

// Out is In turned half a turn, InOut is In then Out at double speed: a wrong constant in any of the
// three shows up here.
TEST_P(TweenEaseFamily, OutMirrorsInAndInOutIsSymmetric) {
  auto [in, out, inOut, inOutFromIn] = GetParam();
  for (float t = 0.05f; t < 1; t += 0.05f) {
    SCOPED_TRACE("t = " + std::to_string(t));
    // With the quadratic curves at t = 0.25: Out gives 1 - 0.75 * 0.75 = 0.4375, and 1 - In(0.75)
    // = 1 - 0.5625 is the same.
    EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5f);
    EXPECT_NEAR(Evaluate(inOut, t) + Evaluate(inOut, 1 - t), 1.0f, 1e-5f);
    // The first half of InOut is In at double speed and half height: InOutQuad(0.25) = InQuad(0.5)
    // / 2 = 0.125. Back does not follow this: InBack(0.5) / 2 is about -0.044, but InOutBack(0.25)
    // is about -0.0997. The second half needs no check of its own, as the symmetry above covers
    // it.
    if (inOutFromIn && t < 0.5f) {
      EXPECT_NEAR(Evaluate(inOut, t), Evaluate(in, 2 * t) / 2, 1e-5f);
    }
  }
  // The middle is checked on its own because the summed steps of 0.05 are rounded and need not hit
  // 0.5 exactly.
  EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(AllFamilies, TweenEaseFamily,
                         ::testing::Values(EaseFamily{Ease::InSine, Ease::OutSine, Ease::InOutSine},
                                           EaseFamily{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                                           EaseFamily{Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                                           EaseFamily{Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
                                           EaseFamily{Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
                                           EaseFamily{Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
                                           EaseFamily{Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
                                           EaseFamily{Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
                                           EaseFamily{Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
                                                      false},
                                           EaseFamily{Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}),
                         [](const auto& paramInfo) { return std::string(EaseName(paramInfo.param.inOut)); });

// Pins curves to absolute numbers. The mirror test cannot do that, since a family that is wrong in
// the same way throughout still mirrors itself. Examples: OutExpo(0.5) = 1 - 2^-5 = 0.96875,
// InCirc(0.6) = 1 - sqrt(1 - 0.36) = 0.2, and OutBounce first touches 1 at t = 1 / 2.75.
TEST(TweenEase, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InSine, 0.5f, 1 - 0.70710678f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1 / 2.75f, 1.0f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " " << c.t;
}

TEST(TweenEase, BackAndElasticLeaveTheUnitRange) {
  auto range = [](Ease ease) {
    // Starting from the two end values means low can only be 0 or less and high only 1 or more. An
    // exact 0 or 1 in the checks below therefore says that none of the 999 inner samples left the
    // range on that side.
    float low = 0, high = 1;
    for (int i = 1; i < 1000; ++i) {
      float v = Evaluate(ease, i / 1000.0f);
      low = std::min(low, v);
      high = std::max(high, v);
    }
    return std::pair{low, high};
  };
  for (Ease ease : {Ease::InBack, Ease::InElastic}) {
    EXPECT_LT(range(ease).first, 0) << EaseName(ease);
    EXPECT_EQ(range(ease).second, 1) << EaseName(ease);
  }
  for (Ease ease : {Ease::OutBack, Ease::OutElastic}) {
    EXPECT_EQ(range(ease).first, 0) << EaseName(ease);
    EXPECT_GT(range(ease).second, 1) << EaseName(ease);
  }
  for (Ease ease : {Ease::InOutBack, Ease::InOutElastic}) {
    EXPECT_LT(range(ease).first, 0) << EaseName(ease);
    EXPECT_GT(range(ease).second, 1) << EaseName(ease);
  }
  EXPECT_EQ(range(Ease::InOutBounce), (std::pair{0.0f, 1.0f})) << "bounces stay inside";
}

// ---- Tweens ----

// Runs the process-wide manager frame by frame and leaves it empty for the next test.
class TweenTest : public ::testing::Test {
 protected:
  // A tween left in the manager by earlier code would be played by this test's frames and would
  // spoil its ActiveCount and Kill results.
  void SetUp() override { Tweens::KillAll(); }
  // The locals of the test body are already destroyed here, so leftovers are killed without
  // completing: completing would call setters that write to those locals.
  void TearDown() override { Tweens::KillAll(); }

  // The default step is a power of two, so sums of it are exact in float: eight frames are exactly
  // one second, which is what lets many tests compare with EXPECT_EQ. The same step is passed as
  // game time and as real time.
  static void Frames(int count, float dt = 0.125f) {
    for (int i = 0; i < count; ++i) TweenManager::Instance().Update(dt, dt);
  }

  // A float the tweens animate, counting the setter calls.
  struct Value {
    float v = 0;
    // Tells a setter that was not called from one that was called with the value already there.
    int sets = 0;
    // The getter and the setter hold a pointer to this object, so a Value must neither move nor go
    // out of scope while a tween that uses it can still run.
    std::function<float()> Get() {
      return [this] { return v; };
    }
    std::function<void(float)> Set() {
      return [this](float x) {
        v = x;
        ++sets;
      };
    }
  };

  // Passes when fn throws an E whose message contains part. An exception of another type is not
  // caught here and fails the test through GoogleTest, so the type is checked as well as the text.
  template <class E, class Fn>
  static void ExpectThrowWith(Fn fn, const std::string& part) {
    try {
      fn();
      ADD_FAILURE() << "nothing thrown, expected: " << part;
    } catch (const E& e) {
      EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
};

// A tween that has ended and been let go of gives its memory to the next tween of its kind: making one in
// a steady state allocates nothing (small captures stay in the callables' own storage).
TEST_F(TweenTest, AnEndedTweensMemoryServesTheNextOne) {
  Value x;
  // Kept as a plain address for comparison, because the tween it points to is gone by the time it
  // is used.
  const void* first = nullptr;
  {
    // The handle lives in an inner block so that the test's own reference is dropped at its end;
    // while a reference remains, the memory cannot be reused.
    auto tween = Tweens::To(x.Get(), x.Set(), 1.0f, 0.1f);
    first = tween.get();
    Frames(20);
    EXPECT_TRUE(tween->IsComplete());
  }
  Frames(1);  // the manager lets go of the ended tween
  // The count is taken right around the creation, so allocations made by the frames or by the
  // first tween do not enter it.
  const auto before = testsupport::HeapAllocations::Now();
  auto next = Tweens::To(x.Get(), x.Set(), 2.0f, 0.1f);
  EXPECT_EQ((testsupport::HeapAllocations::Now() - before).count, 0u);
  EXPECT_EQ(static_cast<const void*>(next.get()), first);
  Frames(20);
  EXPECT_EQ(x.v, 2.0f);
}

TEST_F(TweenTest, ReachesEndExactlyAtDurationAndCompletesOnce) {
  Value x{0.1f};
  int completions = 0;
  float valueAtCompletion = 0;
  auto tween = Tweens::To(x.Get(), x.Set(), 0.7f, 1.0f)->OnComplete([&] {
    ++completions;
    valueAtCompletion = x.v;
  });
  EXPECT_EQ(x.sets, 0) << "nothing happens before the first update";
  Frames(4);
  // Four frames are 0.5 s of 1 s, and OutQuad(0.5) = 0.75, so x is 0.1 + 0.6 * 0.75 = 0.55.
  EXPECT_FLOAT_EQ(x.v, 0.1f + 0.6f * 0.75f) << "OutQuad is the default: 75% of the way at half time";
  Frames(3);
  EXPECT_LT(x.v, 0.7f);
  EXPECT_EQ(completions, 0);
  // Time stands at 0.875 s, so this step would lead to 1.125 s. Elapsed has to stop at the
  // duration, 1 s.
  TweenManager::Instance().Update(0.25f, 0.25f);  // past the end
  // Compared exactly: the end value itself has to be stored, because start + (end - start) in
  // float need not round back to 0.7.
  EXPECT_EQ(x.v, 0.7f);
  EXPECT_EQ(valueAtCompletion, 0.7f) << "the final value is set before OnComplete";
  EXPECT_EQ(tween->Elapsed(), 1.0f);
  EXPECT_EQ(tween->CompletedLoops(), 1);
  Frames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_TRUE(tween->IsComplete());
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdate) {
  Value x{0};
  Tweens::To(x.Get(), x.Set(), 10.0f, 1.0f)->SetEase(Ease::Linear);
  x.v = 6;  // changed after making the tween, before the frame's tween phase
  Frames(4);
  // Halfway from 6 to 10 is 8. A start value read when the tween was made, 0, would give 5 here.
  EXPECT_FLOAT_EQ(x.v, 8);
}

TEST_F(TweenTest, ZeroDurationCompletesOnFirstUpdate) {
  Value x{1};
  int completions = 0;
  Tweens::To(x.Get(), x.Set(), 4.0f, 0)->OnComplete([&] { ++completions; });
  // Both the duration and the frame time are zero, so progress cannot come from dividing elapsed
  // time by duration; the tween still has to finish in this one update.
  Frames(1, 0);
  EXPECT_EQ(x.v, 4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  Ease ease;
  std::vector<float> expected;  // at 0.25, 1.25, 2.25 s, then at the end
};

void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes WithParamInterface and not TestWithParam, because TweenTest already derives from
// testing::Test and a second such base would be ambiguous.
class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValuesMidLoopAndAtEnd) {
  const LoopCase& c = GetParam();
  Value x{0};
  int completions = 0;
  Tweens::To(x.Get(), x.Set(), 10.0f, 1.0f)->SetEase(c.ease)->SetLoops(c.loops, c.type)->OnComplete([&] {
    ++completions;
  });
  std::vector<float> seen;
  for (int loop = 0; loop < c.loops; ++loop) {
    // Two frames lead to 0.25 s, then eight at a time to the same point of each later loop: 1.25
    // s, 2.25 s.
    Frames(loop == 0 ? 2 : 8);
    seen.push_back(x.v);
  }
  // The last sample was taken 0.25 s into the final loop. Five frames more stop one frame short of
  // the end, and the sixth lands on it.
  Frames(5);
  EXPECT_EQ(completions, 0);
  Frames(1);
  seen.push_back(x.v);
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(seen.size(), c.expected.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i], c.expected[i]) << "sample " << i;
}

// The yo-yo with OutQuad tells running the curve backwards from easing afresh on the way back. At
// 1.25 s the curve stands at 0.75, so x is 10 * 0.9375 = 9.375; easing afresh from 10 down to 0
// would give 5.625. Incremental starts each loop where the last one ended, hence 12.5 and 22.5.
INSTANTIATE_TEST_SUITE_P(
    Types, TweenLoops,
    ::testing::Values(
        LoopCase{"Restart", 3, LoopType::Restart, Ease::Linear, {2.5f, 2.5f, 2.5f, 10}},
        LoopCase{"Yoyo", 3, LoopType::Yoyo, Ease::Linear, {2.5f, 7.5f, 2.5f, 10}},
        LoopCase{"YoyoOfTwoEndsAtStart", 2, LoopType::Yoyo, Ease::Linear, {2.5f, 7.5f, 0}},
        LoopCase{"YoyoPlaysTheCurveBackwards", 2, LoopType::Yoyo, Ease::OutQuad, {4.375f, 9.375f, 0}},
        LoopCase{"Incremental", 3, LoopType::Incremental, Ease::Linear, {2.5f, 12.5f, 22.5f, 30}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TweenTest, EndlessLoopNeverCompletesUntilCompletedByHand) {
  Value x{0};
  int completions = 0, kills = 0;
  auto tween = Tweens::To(x.Get(), x.Set(), 1.2f, 0.25f)
                   ->SetLoops(Tween::kEndless, LoopType::Yoyo)
                   ->SetEase(Ease::InOutBounce)
                   ->OnComplete([&] { ++completions; })
                   ->OnKill([&] { ++kills; });
  // 800 frames are 100 s, which at 0.25 s a loop makes 400 whole loops.
  Frames(800);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(tween->IsPlaying());
  EXPECT_EQ(tween->CompletedLoops(), 400);
  // A loop lasts two frames: the first two play loop 401 outwards and the third stands halfway
  // through loop 402, which leads back to 0.
  Frames(3);  // into a loop on the way back
  tween->Complete();
  EXPECT_EQ(x.v, 0) << "completes at the end of the loop it is in";
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, KillByIdWithAndWithoutCompleting) {
  Value a, b, c, d;
  int completions = 0;
  auto count = [&] { ++completions; };
  Tweens::To(a.Get(), a.Set(), 1.0f, 1)->SetId(5)->OnComplete(count);
  Tweens::To(b.Get(), b.Set(), 1.0f, 1)->SetId(5)->OnComplete(count);
  Tweens::To(c.Get(), c.Set(), 1.0f, 1)->SetId(7)->OnComplete(count);
  Tweens::To(d.Get(), d.Set(), 1.0f, 1)->OnComplete(count);
  Frames(2);
  float where = a.v;

  EXPECT_EQ(Tweens::Kill(5), 2);
  // A killed tween no longer answers to its id, although the manager has not been updated since
  // the kill.
  EXPECT_EQ(Tweens::Kill(5), 0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(a.v, where) << "killed where it stands";
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 2);

  // Completing through the id works at once, without waiting for an update: c is at its end value
  // before the next frame.
  EXPECT_EQ(Tweens::Kill(7, true), 1);
  EXPECT_EQ(c.v, 1.0f);
  EXPECT_EQ(completions, 1);

  Frames(1);
  EXPECT_EQ(a.v, where);
  EXPECT_GT(d.v, where) << "tweens of other ids run on";
}

TEST_F(TweenTest, PauseAndPlayById) {
  Value swaying, other;
  // At 8 units a second each frame moves the value by exactly 1, so the expected numbers are
  // simply the frames that each tween has played.
  Tweens::To(swaying.Get(), swaying.Set(), 8.0f, 1)->SetEase(Ease::Linear)->SetId(820);
  Tweens::To(other.Get(), other.Set(), 8.0f, 1)->SetEase(Ease::Linear);
  Frames(2);
  EXPECT_EQ(Tweens::Pause(820), 1);
  Frames(2);
  EXPECT_FLOAT_EQ(swaying.v, 2);
  EXPECT_FLOAT_EQ(other.v, 4);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 2) << "a paused tween is still active";
  EXPECT_EQ(Tweens::Play(820), 1);
  Frames(1);
  EXPECT_FLOAT_EQ(swaying.v, 3) << "resumes where it was paused";
}

TEST_F(TweenTest, KillAllWithoutCompleting) {
  Value a, b;
  int completions = 0, kills = 0;
  Tweens::To(a.Get(), a.Set(), 1.0f, 1)->OnComplete([&] { ++completions; })->OnKill([&] { ++kills; });
  // This tween is still waiting out its delay when it is killed. It counts and reports OnKill like
  // a running one, though its setter has not been called.
  Tweens::To(b.Get(), b.Set(), 1.0f, 1)->SetDelay(2)->OnComplete([&] { ++completions; })->OnKill([&] {
    ++kills;
  });
  Frames(1);
  EXPECT_EQ(Tweens::KillAll(), 2);
  Frames(20);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 2);
  EXPECT_EQ(b.sets, 0);
  EXPECT_LT(a.v, 1.0f);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllCompletingJumpsToEnd) {
  Value a, b;
  Tweens::To(a.Get(), a.Set(), 3.0f, 1);
  // Jumping to the end means the end of all loops, not of the current one.
  Tweens::To(b.Get(), b.Set(), 4.0f, 1)->SetLoops(2, LoopType::Yoyo);
  Frames(1);
  EXPECT_EQ(Tweens::KillAll(true), 2);
  EXPECT_EQ(a.v, 3);
  EXPECT_EQ(b.v, 0) << "a yo-yo of 2 ends at its start";
}

TEST_F(TweenTest, TweensRunInCreationOrder) {
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) Tweens::Value(0.0f, 1.0f, 1, [&order, i](float) { order.push_back(i); });
  Frames(2);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(TweenTest, RealTimeTweenRunsWhileTimeScaleIsZero) {
  Value real, game;
  // SetUpdate(true) makes the tween follow the second argument of Update, real time; the other one
  // follows the first, scaled game time.
  Tweens::To(real.Get(), real.Set(), 1.0f, 1)->SetEase(Ease::Linear)->SetUpdate(true);
  Tweens::To(game.Get(), game.Set(), 1.0f, 1)->SetEase(Ease::Linear);
  for (int i = 0; i < 2; ++i) TweenManager::Instance().Update(0, 0.25f);
  EXPECT_FLOAT_EQ(real.v, 0.5f);
  EXPECT_EQ(game.v, 0);
  // The two times differ within one call: the real-time tween goes from 0.5 to 1, the game-time
  // tween from 0 to 0.25.
  TweenManager::Instance().Update(0.25f, 0.5f);
  EXPECT_FLOAT_EQ(real.v, 1.0f);
  EXPECT_FLOAT_EQ(game.v, 0.25f);
}

TEST_F(TweenTest, DelayWaitsThenReadsStartAndKeepsLeftoverTime) {
  Value x{1};
  int completions = 0;
  Tweens::To(x.Get(), x.Set(), 5.0f, 1)->SetEase(Ease::Linear)->SetDelay(0.5f)->OnComplete([&] {
    ++completions;
  });
  Frames(2);
  EXPECT_EQ(x.sets, 0);
  x.v = 3;                                          // changed during the delay: the tween starts from here
  TweenManager::Instance().Update(0.375f, 0.375f);  // 0.125 s past the delay
  // 0.25 s and 0.375 s add up to 0.625 s, of which 0.5 s is delay. The remaining 0.125 s is played
  // in the same update: 3 + (5 - 3) * 0.125 = 3.25.
  EXPECT_FLOAT_EQ(x.v, 3.25f);
  Frames(6);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(x.v, 5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, GoneTargetEndsSilently) {
  Value x;
  bool alive = true;
  int completions = 0, kills = 0;
  Tweens::To(x.Get(), x.Set(), 1.0f, 1)
      ->SetTarget([&] { return alive; })
      ->OnComplete([&] { ++completions; })
      ->OnKill([&] { ++kills; });
  Frames(2);
  int sets = x.sets;
  alive = false;
  Frames(10);
  // The target check comes before the setter, so nothing is written once the target is gone, not
  // even a final value.
  EXPECT_EQ(x.sets, sets);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1) << "OnKill still reports the end";
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, StepOfAGoneTargetEndsAndItsSequencePlaysOn) {
  Value gone, kept;
  bool alive = true;
  int completions = 0;
  auto sequence = Tweens::Sequence();
  sequence->Append(Tweens::To(gone.Get(), gone.Set(), 1.0f, 0.25f)->SetTarget([&] { return alive; }))
      ->Append(Tweens::To(kept.Get(), kept.Set(), 1.0f, 0.25f))
      ->SetLoops(2, LoopType::Restart)
      ->OnComplete([&] { ++completions; });
  // Exactly the length of the first step, so the target goes away after that step has played once
  // in full.
  Frames(2);
  EXPECT_EQ(gone.v, 1);
  int sets = gone.sets;
  alive = false;
  // With these six frames the 0.5 s sequence has had its two loops, 1 s in all. The dead step
  // neither writes nor keeps the sequence from completing.
  Frames(6);  // the restart would rewind the gone step
  EXPECT_EQ(gone.sets, sets);
  EXPECT_EQ(kept.v, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompletingATweenOfAGoneTargetSetsNothing) {
  Value x;
  int completions = 0;
  auto tween = Tweens::To(x.Get(), x.Set(), 1.0f, 1)->SetTarget([] { return false; })->OnComplete([&] {
    ++completions;
  });
  // With no live target, completing by hand ends the tween like a plain kill: no end value is set
  // and OnComplete stays silent.
  tween->Complete();
  EXPECT_EQ(x.sets, 0);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, IntegerTweenCountsUpInWholeSteps) {
  int coin = 40, saved = 0;
  std::vector<int> seen;
  Tweens::To([&] { return coin; },
             [&](int v) {
               coin = v;
               seen.push_back(v);
             },
             coin + 25, 2.0f)
      ->OnComplete([&] { saved = coin; });
  Frames(8);
  EXPECT_EQ(coin, 40 + 19) << "75% of 25 is 18.75, rounded";
  Frames(8);
  EXPECT_EQ(coin, 65);
  EXPECT_EQ(saved, 65);
  // Rounding must not make a rising counter step back on the way.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  std::vector<int> down;
  Tweens::Value(3, -3, 1, [&](int v) { down.push_back(v); })->SetEase(Ease::Linear);
  Frames(8);
  // Each frame takes off 0.75: 2.25, 1.5, 0.75, 0, -0.75, -1.5, -2.25, -3. The two halves show the
  // rounding, 1.5 to 2 and -1.5 to -2.
  EXPECT_EQ(down, (std::vector<int>{2, 2, 1, 0, -1, -2, -2, -3}));  // halves round away from zero
}

TEST_F(TweenTest, VectorColourAndRotationValues) {
  Vec2 v2;
  Vec3 v3{1, 1, 1};
  Color colour = Color::White();
  Quat rotation = Quat::Identity();
  Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{4, -8}, 1)->SetEase(Ease::Linear);
  Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{1.2f, 1.2f, 1.2f}, 1)->SetEase(Ease::Linear);
  Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color::Green(), 1)->SetEase(Ease::Linear);
  Tweens::To([&] { return rotation; }, [&](Quat q) { rotation = q; }, Quat::Euler(0, 90, 0), 1)
      ->SetEase(Ease::Linear);
  Frames(4);
  EXPECT_FLOAT_EQ(v2.x, 2);
  EXPECT_FLOAT_EQ(v2.y, -4);
  EXPECT_FLOAT_EQ(v3.z, 1.1f);
  EXPECT_FLOAT_EQ(colour.r, 0.5f);
  EXPECT_FLOAT_EQ(colour.g, 1);
  EXPECT_TRUE(rotation == Quat::Euler(0, 45, 0)) << "slerp: halfway in angle";
  Frames(4);
  EXPECT_EQ(v3, (Vec3{1.2f, 1.2f, 1.2f}));
  EXPECT_EQ(colour, Color::Green());
  Quat end = Quat::Euler(0, 90, 0);
  // The components are compared one by one, so that the check does not rest on what Quat's own ==
  // takes as equal.
  EXPECT_EQ(std::vector<float>({rotation.x, rotation.y, rotation.z, rotation.w}),
            std::vector<float>({end.x, end.y, end.z, end.w}))
      << "exactly the end rotation";
}

TEST_F(TweenTest, IncrementalRotationKeepsTurning) {
  Quat rotation = Quat::Identity();
  Tweens::To([&] { return rotation; }, [&](Quat q) { rotation = q; }, Quat::Euler(0, 90, 0), 1)
      ->SetEase(Ease::Linear)
      ->SetLoops(3, LoopType::Incremental);
  Frames(12);
  // 1.5 s is one full turn of 90 degrees plus half of the next: 90 + 45.
  EXPECT_TRUE(rotation == Quat::Euler(0, 135, 0)) << "second loop: from 90 to 180 degrees";
  Frames(12);
  EXPECT_TRUE(rotation == Quat::Euler(0, 270, 0));
}

TEST_F(TweenTest, RelativeEndAddsToStart) {
  Value x{2.5f};
  Tweens::To(x.Get(), x.Set(), 3, 1)->SetRelative();  // the getter decides the type: a float tween
  Frames(8);
  EXPECT_EQ(x.v, 5.5f);
}

TEST_F(TweenTest, KillFromInsideOwnCallback) {
  Value x;
  int completions = 0, kills = 0, updates = 0;
  TweenPtr tween = Tweens::To(x.Get(), x.Set(), 1.0f, 1);
  tween->OnUpdate([&] {
    // OnUpdate runs after the setter of the same update, so the kill on the second update still
    // leaves two setter calls.
    if (++updates == 2) tween->Kill();
  });
  tween->OnComplete([&] { ++completions; })->OnKill([&] { ++kills; });
  Frames(10);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(x.sets, 2);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, CompleteFromInsideOwnUpdateCompletesOnce) {
  Value x;
  int completions = 0;
  TweenPtr tween = Tweens::To(x.Get(), x.Set(), 1.0f, 1)->OnComplete([&] { ++completions; });
  // Asks for completion while the tween is in the middle of its own update. The tween must jump to
  // its end, and neither the rest of this update nor the later frames may complete it again.
  tween->OnUpdate([&] { tween->Kill(true); });
  Frames(3);
  EXPECT_EQ(x.v, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringUpdate) {
  Value later, victim;
  std::vector<TweenPtr> started;
  int frame = 0;
  // Made first, so it runs first in each update: on the second one it kills id 9 before those run.
  Tweens::Value(0.0f, 1.0f, 1, [&](float) {
    if (++frame == 2) {
      // The hundred tweens started in the previous frame plus the victim.
      EXPECT_EQ(Tweens::Kill(9), 101);
    }
  });
  // Completes on the first update and starts enough tweens to grow the manager's list.
  Tweens::Value(0.0f, 1.0f, 0, [](float) {})->OnComplete([&] {
    // Growing the list while the manager walks over it would break iterators or references held
    // across the callback.
    for (int i = 0; i < 100; ++i) started.push_back(Tweens::To(later.Get(), later.Set(), 1.0f, 1)->SetId(9));
  });
  Tweens::To(victim.Get(), victim.Set(), 1.0f, 1)->SetId(9);
  Frames(1);
  EXPECT_EQ(later.sets, 0) << "a tween started during an update plays from the next one";
  EXPECT_EQ(victim.sets, 1);
  Frames(1);
  EXPECT_EQ(later.sets, 0);
  EXPECT_EQ(victim.sets, 1) << "killed before its turn in the same update";
  for (const auto& t : started) EXPECT_FALSE(t->IsActive());
  // What remains is the first tween: the zero-length one has completed and those with id 9 are
  // dead.
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1);

  // Here the callback kills the tween that is calling it, together with the other one.
  Tweens::Value(0.0f, 1.0f, 1, [](float) { Tweens::KillAll(); });
  Frames(1);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

// ---- Sequences ----

TEST_F(TweenTest, SequenceAppendsInOrderWithCallbacksBetween) {
  Value logo{1}, hand{1};
  std::vector<std::string> log;
  auto logoStep =
      Tweens::To(logo.Get(), logo.Set(), 0.0f, 0.5f)->OnComplete([&] { log.push_back("logo done"); });
  auto sequence = Tweens::Sequence();
  sequence->Append(logoStep)
      ->AppendCallback([&] { log.push_back("deactivate at " + std::to_string(logo.v)); })
      ->Append(
          Tweens::To(hand.Get(), hand.Set(), 0.0f, 0.5f)->OnComplete([&] { log.push_back("hand done"); }))
      ->OnComplete([&] { log.push_back("sequence done"); });
  EXPECT_FLOAT_EQ(sequence->Duration(), 1.0f);
  Frames(3);
  EXPECT_GT(logo.v, 0);
  EXPECT_EQ(hand.sets, 0) << "the second step has not started";
  EXPECT_TRUE(log.empty());
  hand.v = 2;  // the second step reads its start when the sequence reaches it
  Frames(1);
  EXPECT_EQ(logo.v, 0);
  // The callback formats logo.v as it runs, so the text proves that the step's final value was set
  // before the callback.
  const std::vector<std::string> firstHalf{"logo done", "deactivate at " + std::to_string(0.0f)};
  EXPECT_EQ(log, firstHalf);
  logoStep->Complete();  // already complete: only ends the step
  Frames(3);
  EXPECT_GT(hand.v, 0);
  EXPECT_LT(hand.v, 2);
  EXPECT_EQ(log, firstHalf);
  Frames(1);
  EXPECT_EQ(hand.v, 0);
  // A step's own OnComplete comes before that of its sequence, even when both fall in the same
  // frame.
  EXPECT_EQ(log, (std::vector<std::string>{firstHalf[0], firstHalf[1], "hand done", "sequence done"}));
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, SecondStepStartsWhereTheFirstEnded) {
  Value x;
  auto sequence = Tweens::Sequence();
  sequence->Append(Tweens::To(x.Get(), x.Set(), 1.0f, 0.01f))
      ->Append(Tweens::To(x.Get(), x.Set(), 0.8f, 0.5f)->SetEase(Ease::Linear));
  Frames(1);  // 0.125 s: the first step ends inside this frame and the second takes the rest
  // After the first step 0.115 s of the frame is left, 23% of the second step's 0.5 s, so x has
  // gone from 1 to 1 - 0.2 * 0.23 = 0.954.
  EXPECT_NEAR(x.v, 1.0f - 0.2f * (0.125f - 0.01f) / 0.5f, 1e-5f);
}

TEST_F(TweenTest, JoinRunsWithThePreviousStep) {
  Value a, b, c, inserted, joined;
  auto sequence = Tweens::Sequence();
  // The layout in seconds: a 0 to 1, b 0 to 0.5, c 1 to 1.5, inserted 0.25 to 0.75, joined 1 to
  // 1.5. The insert leaves the last appended step as it was, so the join after it goes with c.
  sequence->Append(Tweens::To(a.Get(), a.Set(), 1.0f, 1)->SetEase(Ease::Linear))
      ->Join(Tweens::To(b.Get(), b.Set(), 1.0f, 0.5f)->SetEase(Ease::Linear))
      ->Append(Tweens::To(c.Get(), c.Set(), 1.0f, 0.5f)->SetEase(Ease::Linear))
      ->Insert(0.25f, Tweens::To(inserted.Get(), inserted.Set(), 1.0f, 0.5f)->SetEase(Ease::Linear))
      ->Join(Tweens::To(joined.Get(), joined.Set(), 1.0f, 0.5f)->SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(sequence->Duration(), 1.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(a.v, 0.25f);
  EXPECT_FLOAT_EQ(b.v, 0.5f);
  EXPECT_EQ(c.sets, 0);
  Frames(4);
  EXPECT_FLOAT_EQ(a.v, 0.75f);
  EXPECT_EQ(b.v, 1.0f);
  EXPECT_FLOAT_EQ(inserted.v, 1.0f);
  EXPECT_EQ(c.sets, 0) << "appended after the longest of the joined steps";
  EXPECT_EQ(joined.sets, 0) << "a join after an insert joins the last appended step";
  Frames(4);
  EXPECT_FLOAT_EQ(c.v, 0.5f);
  EXPECT_FLOAT_EQ(joined.v, 0.5f);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1) << "steps are not played by the manager";
}

TEST_F(TweenTest, SequenceCallbacksFireWhenTheirTimeIsPassed) {
  std::vector<float> firedAt;
  float now = 0;
  auto sequence = Tweens::Sequence();
  sequence->AppendCallback([&] { firedAt.push_back(now); })
      ->AppendInterval(0.5f)
      ->AppendCallback([&] { firedAt.push_back(now); })
      ->Insert(0.25f, Tweens::Value(0.0f, 1.0f, 0.5f, [](float) {}))
      ->AppendInterval(0.25f)
      ->AppendCallback([&] { firedAt.push_back(now); });
  for (int i = 1; i <= 10; ++i) {
    // Set before the update, so a callback records the time at the end of the frame in which it
    // fires. That is why the callback at time 0 shows up as 0.125.
    now = i * 0.125f;
    Frames(1);
  }
  // The inserted tween ends at 0.75 s, so the last interval runs from there to 1 s.
  EXPECT_EQ(firedAt, (std::vector<float>{0.125f, 0.5f, 1.0f}));
  EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenTest, LoopsPassedWithinOneUpdate) {
  Value x;
  Tweens::To(x.Get(), x.Set(), 10.0f, 0.125f)->SetEase(Ease::Linear)->SetLoops(4, LoopType::Restart);
  int passes = 0, completions = 0;
  Tweens::Sequence()
      ->AppendInterval(0.0625f)
      ->AppendCallback([&] { ++passes; })
      ->AppendInterval(0.0625f)
      ->SetLoops(3, LoopType::Yoyo)
      ->OnComplete([&] { ++completions; });
  // 0.28125 s is 2.25 loops of 0.125 s. The value tween is a quarter into its third loop, at 2.5.
  // The sequence's callback was passed at 0.0625 s and, on the way back, at 0.1875 s; its third
  // pass would be at 0.3125 s.
  TweenManager::Instance().Update(0.28125f, 0.28125f);
  EXPECT_EQ(x.sets, 1) << "a value tween shows one value per update";
  EXPECT_FLOAT_EQ(x.v, 2.5f);
  EXPECT_EQ(passes, 2) << "the sequence passed its callback going out and coming back";
  TweenManager::Instance().Update(1, 1);
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(x.v, 10);
}

TEST_F(TweenTest, SequenceOfYoyoStepsAndTheSequenceLooping) {
  Value angle, green;
  int between = 0, passes = 0, completions = 0;
  auto sequence = Tweens::Sequence();
  sequence->Append(Tweens::To(angle.Get(), angle.Set(), 180.0f, 0.25f)->SetLoops(2, LoopType::Yoyo))
      ->AppendCallback([&] { ++between; })
      ->Append(Tweens::To(green.Get(), green.Set(), 1.0f, 0.125f)->SetLoops(2, LoopType::Yoyo))
      ->AppendCallback([&] { ++passes; })
      ->SetLoops(2, LoopType::Restart)
      ->OnComplete([&] { ++completions; });
  EXPECT_FLOAT_EQ(sequence->Duration(), 0.75f);
  Frames(2);
  EXPECT_EQ(angle.v, 180);
  EXPECT_EQ(green.sets, 0);
  // Six frames are 0.75 s, exactly one pass of the sequence: both yo-yo steps have returned to 0
  // and each callback has fired once.
  Frames(4);
  EXPECT_EQ(angle.v, 0);
  EXPECT_EQ(green.v, 0);
  EXPECT_EQ(between, 1) << "a restart jumps back without passing the callbacks again";
  EXPECT_EQ(passes, 1);
  Frames(2);
  EXPECT_EQ(angle.v, 180) << "second loop plays the steps again";
  Frames(4);
  EXPECT_EQ(between, 2);
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, YoyoSequenceRunsBackToItsStart) {
  Value x;
  auto sequence = Tweens::Sequence();
  // Both steps move x by 2 a second, 0.25 a frame, so the way back is an even countdown across the
  // border between them.
  sequence->Append(Tweens::To(x.Get(), x.Set(), 1.0f, 0.5f)->SetEase(Ease::Linear))
      ->Append(Tweens::To(x.Get(), x.Set(), 2.0f, 0.5f)->SetEase(Ease::Linear))
      ->SetLoops(2, LoopType::Yoyo);
  Frames(8);
  EXPECT_EQ(x.v, 2);
  std::vector<float> back;
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    back.push_back(x.v);
  }
  // Backwards, the later step gives way to the earlier one in the very frame that crosses between them.
  EXPECT_EQ(back, (std::vector<float>{1.75f, 1.5f, 1.25f, 1, 0.75f, 0.5f, 0.25f, 0}));
  EXPECT_FALSE(sequence->IsActive());
}

TEST_F(TweenTest, SequenceIdKillAndComplete) {
  Value a, b;
  int callbacks = 0, stepKills = 0;
  auto killed = Tweens::Sequence();
  killed->Append(Tweens::To(a.Get(), a.Set(), 1.0f, 1)->OnKill([&] { ++stepKills; }))->SetId(3);
  auto completed = Tweens::Sequence();
  completed->Append(Tweens::To(b.Get(), b.Set(), 1.0f, 1))->AppendCallback([&] { ++callbacks; })->SetId(4);
  Frames(2);
  // The result counts the sequence alone; its step, which carries no id, is not counted.
  EXPECT_EQ(Tweens::Kill(3), 1);
  EXPECT_EQ(stepKills, 1) << "killing a sequence kills its steps";
  float where = a.v;
  EXPECT_EQ(Tweens::Kill(4, true), 1);
  EXPECT_EQ(b.v, 1);
  EXPECT_EQ(callbacks, 1) << "completing a sequence runs what is left of it";
  Frames(4);
  EXPECT_EQ(a.v, where);
}

TEST_F(TweenTest, PausedSequenceHoldsItsSteps) {
  Value x;
  auto sequence = Tweens::Sequence();
  // The step is held in a variable so that its own state can be asked for: pausing the sequence
  // has to show on the step as well.
  auto step = Tweens::To(x.Get(), x.Set(), 1.0f, 1)->SetEase(Ease::Linear);
  sequence->Append(step);
  Frames(2);
  sequence->Pause();
  EXPECT_FALSE(step->IsPlaying());
  Frames(2);
  EXPECT_FLOAT_EQ(x.v, 0.25f);
  sequence->Play();
  Frames(2);
  EXPECT_FLOAT_EQ(x.v, 0.5f);
}

TEST_F(TweenTest, SequenceKilledFromItsOwnCallback) {
  Value x;
  int completions = 0;
  std::vector<std::string> log;
  // KillAll ends the sequence whose callback is running. Were the callback destroyed on the spot,
  // the next line would read a freed string; the note is 100 characters long so that its text lies
  // on the heap and not inside the string object.
  TweenPtr sequence = Tweens::Sequence()
                          ->AppendInterval(0.25f)
                          ->AppendCallback([&log, note = std::string(100, 'k')] {
                            Tweens::KillAll();
                            log.push_back(note);  // the callback is still whole after ending its sequence
                          })
                          ->Append(Tweens::To(x.Get(), x.Set(), 1.0f, 1))
                          ->OnComplete([&] { ++completions; });
  Frames(4);
  EXPECT_FALSE(sequence->IsActive());
  EXPECT_EQ(log, std::vector<std::string>{std::string(100, 'k')});
  EXPECT_EQ(x.sets, 0);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, EndedTweensLetGoOfCallbacksThatHoldThem) {
  Value x;
  std::weak_ptr<Tween> tweenLeft, sequenceLeft;
  {
    TweenPtr tween = Tweens::To(x.Get(), x.Set(), 1.0f, 0);
    // The callback owns the tween that owns the callback. Unless the ended tween drops its
    // callbacks, this cycle would keep both alive for good.
    tween->OnComplete([tween] {});
    tweenLeft = tween;
    SequencePtr sequence = Tweens::Sequence();
    sequence->AppendCallback([sequence] { sequence->Kill(); });
    sequenceLeft = sequence;
  }
  Frames(1);
  EXPECT_TRUE(tweenLeft.expired());
  EXPECT_TRUE(sequenceLeft.expired());
}

// ---- Bad input ----

TEST_F(TweenTest, BadArgumentsAreRefusedAndChangeNothing) {
  Value x;
  ExpectThrowWith<std::invalid_argument>([&] { Tweens::To(x.Get(), x.Set(), 1.0f, -1); }, "duration");
  ExpectThrowWith<std::invalid_argument>([&] { Tweens::To(x.Get(), nullptr, 1.0f, 1); }, "setter");
  // An empty std::function and not nullptr, because the value type of the tween is taken from the
  // getter.
  ExpectThrowWith<std::invalid_argument>([&] { Tweens::To(std::function<float()>(), x.Set(), 1.0f, 1); },
                                         "getter");
  // A refused call must not leave a half-made tween registered.
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);

  auto tween = Tweens::To(x.Get(), x.Set(), 1.0f, 1)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
  ExpectThrowWith<std::invalid_argument>([&] { tween->SetLoops(0); },
                                         "loops must be -1 (endless) or at least 1");
  ExpectThrowWith<std::invalid_argument>([&] { tween->SetDelay(-0.5f); }, "delay");
  // A negative time is refused before any tween advances, which the untouched setter count below
  // confirms.
  ExpectThrowWith<std::invalid_argument>([&] { TweenManager::Instance().Update(-0.1f, 0.1f); },
                                         "frame times");
  EXPECT_EQ(x.sets, 0);
  // 1.5 s is one loop out and half a loop back. A changed loop count or delay would leave x
  // somewhere other than 0.5.
  Frames(12);
  EXPECT_FLOAT_EQ(x.v, 0.5f) << "still a yo-yo of 2 with no delay";
  ExpectThrowWith<std::logic_error>([&] { tween->SetDelay(1); }, "already started");
  ExpectThrowWith<std::logic_error>([&] { tween->SetRelative(); }, "already started");
}

TEST_F(TweenTest, BadSequenceContentIsRefusedAndChangesNothing) {
  Value x, other;
  auto sequence = Tweens::Sequence();
  sequence->Append(Tweens::To(x.Get(), x.Set(), 1.0f, 0.5f));
  ExpectThrowWith<std::invalid_argument>(
      [&] { sequence->Append(Tweens::To(other.Get(), other.Set(), 1.0f, 1)->SetLoops(-1)); }, "endless");
  ExpectThrowWith<std::invalid_argument>([&] { sequence->Append(sequence); }, "itself");
  ExpectThrowWith<std::invalid_argument>([&] { sequence->Append(nullptr); }, "empty");
  ExpectThrowWith<std::invalid_argument>([&] { sequence->AppendInterval(-1); }, "interval");
  ExpectThrowWith<std::invalid_argument>([&] { sequence->SetLoops(2, LoopType::Incremental); },
                                         "incrementally");
  ExpectThrowWith<std::logic_error>([&] { sequence->SetRelative(); }, "value tweens");
  auto another = Tweens::Sequence();
  // Once appended, this step belongs to the other sequence: it can neither join a second one nor
  // be paused or given new loops on its own.
  auto step = Tweens::To(other.Get(), other.Set(), 1.0f, 1);
  another->Append(step);
  ExpectThrowWith<std::logic_error>([&] { sequence->Append(step); }, "already in a sequence");
  ExpectThrowWith<std::logic_error>([&] { step->Pause(); }, "pause the sequence");
  ExpectThrowWith<std::logic_error>([&] { step->SetLoops(3); }, "fixed");
  auto outer = Tweens::Sequence();
  outer->Append(another);
  // The loop would be indirect here, since outer already contains another, so a check against the
  // sequence itself alone would miss it.
  ExpectThrowWith<std::invalid_argument>([&] { another->Append(outer); }, "itself");
  EXPECT_FLOAT_EQ(sequence->Duration(), 0.5f);
  another->Kill();
  outer->Kill();

  // The first frame starts the sequence, and from then on its content is fixed.
  Frames(1);
  ExpectThrowWith<std::logic_error>([&] { sequence->Append(Tweens::Value(0.0f, 1.0f, 1, [](float) {})); },
                                    "already started");
  auto running = Tweens::Value(0.0f, 1.0f, 1, [](float) {});
  Frames(1);
  ExpectThrowWith<std::logic_error>([&] { Tweens::Sequence()->Append(running); }, "already started playing");
  // Four frames in all, 0.5 s, which is the length of the one step that was accepted.
  Frames(2);
  EXPECT_EQ(x.v, 1) << "the sequence played on as it was";
}

TEST_F(TweenTest, UpdateFromInsideAnUpdateIsRefused) {
  // The exception leaves the callback, passes through the outer update and reaches the test.
  Tweens::Value(0.0f, 1.0f, 1, [](float) { TweenManager::Instance().Update(0.1f, 0.1f); });
  ExpectThrowWith<std::logic_error>([] { Frames(1); }, "inside a tween update");
  // Without this the same tween would throw again in the next frame.
  Tweens::KillAll();
  Value x;
  Tweens::To(x.Get(), x.Set(), 1.0f, 0);
  // Succeeds only if the manager has cleared its mark of being inside an update, although the
  // outer update was left by an exception.
  Frames(1);
  EXPECT_EQ(x.v, 1) << "the manager works on after the refusal";
}

}  // namespace
}  // namespace engine
