/*
 * Checks how a curve turns a time into a value: held flat outside its keys, eased between flat
 * tangents and wrapped when looping. The curves are built in place and need no engine or scene.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

using engine::AnimationCurve;

TEST(AnimationCurveTest, HoldsItsEndsAndIsZeroWithoutKeys) {
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
  const AnimationCurve line = AnimationCurve::Linear(1, 2, 3, 6);
  EXPECT_FLOAT_EQ(line.Evaluate(0), 2);
  EXPECT_FLOAT_EQ(line.Evaluate(10), 6);
  EXPECT_FLOAT_EQ(line.Evaluate(2), 4) << "a straight line between its keys";
  EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3);
}

TEST(AnimationCurveTest, FlatKeysEaseInAndOutAndKeysSortByTime) {
  AnimationCurve curve({{1, 10, 0, 0}, {0, 0, 0, 0}});
  EXPECT_FLOAT_EQ(curve.Keys().front().time, 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5);
  EXPECT_LT(curve.Evaluate(0.1f), 1) << "slow at the start";
  EXPECT_GT(curve.Evaluate(0.9f), 9) << "slow at the end";
  curve.AddKey({0.5f, -4, 0, 0});
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), -4);
}

TEST(AnimationCurveTest, ALoopingCurveRepeatsTheSpanBetweenItsEndKeysBothWays) {
  AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 4);
  curve.SetWrap(AnimationCurve::Wrap::Loop);
  struct Case {
    float time, value;
  };
  // The line rises 2 a second over the span 1 to 3. Time 6.5 lies 5.5 past the first key, wraps to
  // 1.5 and gives 3; -2.5 wraps forward to 1.5 and gives 1.
  for (const Case c : {Case{2, 2}, Case{4, 2}, Case{6.5f, 3}, Case{0, 2}, Case{-2.5f, 1}, Case{101, 0}})
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-4f) << "at " << c.time;
  AnimationCurve single({{2, 7, 0, 0}});
  single.SetWrap(AnimationCurve::Wrap::Loop);
  EXPECT_FLOAT_EQ(single.Evaluate(5), 7) << "a single key has no span to repeat";
}
