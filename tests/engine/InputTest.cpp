/*
 * Queues pointer and back-key events and checks what the static Input queries report frame by
 * frame. Queued events take effect only when a frame runs, so every step is a Queue followed by
 * Frames(1).
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class InputTest : public testsupport::EngineFixture {
 protected:
  Input& input = engine.AddModule<Input>();
  void SetUp() override {
    LoadScene([](Scene&) {});
  }
};
}  // namespace

TEST_F(InputTest, TouchGoesThroughItsPhases) {
  input.Queue({PointerEvent::Kind::Down, 0, {100, 200}});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  input.Queue({PointerEvent::Kind::Move, 0, {110, 190}});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The change since the last position: 110 - 100 = 10 and 190 - 200 = -10.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -10));
  input.Queue({PointerEvent::Kind::Up, 0, {110, 190}});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays visible for one frame and is gone in the next.
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, QuickTapIsSeenAsBeganThenEnded) {
  input.Queue({PointerEvent::Kind::Down, 0, {5, 5}});
  input.Queue({PointerEvent::Kind::Up, 0, {5, 5}});
  input.Queue({PointerEvent::Kind::Down, 1, {50, 50}});
  Frames(1);
  // Finger 0's Up is held back a frame so that its Began can be seen, yet finger 1's Down, queued
  // behind it, still arrives in this frame.
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::BackKeyDown());
  input.QueueBackKey();
  Frames(1);
  EXPECT_TRUE(Input::BackKeyDown());
  Frames(1);
  EXPECT_FALSE(Input::BackKeyDown());
}
