#include <gtest/gtest.h>

#include "engine/input/SdlInputTranslator.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SdlInputTranslatorTest : public testsupport::EngineFixture {
 protected:
  Input& input = engine.AddModule<Input>();
  SdlInputTranslator translator{input};
  void SetUp() override {
    LoadScene([](Scene&) {});
    // A high-DPI window: 360×640 window points, 720×1280 pixels.
    translator.SetSizes(360, 640, 720, 1280);
  }
  void Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y, float dx = 0,
              float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    translator.Handle(e);
  }
  void MouseMotion(Uint32 which, int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    translator.Handle(e);
  }
  void Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    translator.Handle(e);
  }
  static constexpr SDL_TouchID kScreen = 7;
};

}  // namespace

TEST_F(SdlInputTranslatorTest, MouseClickIsFingerZeroInBottomLeftPixels) {
  Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.25f, 0.25f);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(t.position.x, 180);
  EXPECT_FLOAT_EQ(t.position.y, 960);  // a quarter down from the top
  // A held button begins once, then rests.
  Frames(2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Finger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(180, -320));
  Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

// A window dragged wider than the game: the game's area is 720×1280 pixels in the middle of a 1000×1280
// drawable (a 500×640 high-DPI window), with bars of 140 pixels left and right.
TEST_F(SdlInputTranslatorTest, TouchesCountFromTheGameAreaAndTheBarsAreNotTheGames) {
  translator.SetSizes(500, 640, 1000, 1280);
  translator.SetGameArea(140, 0, 720, 1280);
  Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.05f, 0.5f);  // on the left bar
  Finger(SDL_FINGERDOWN, kScreen, 1, 0.97f, 0.5f);            // on the right bar
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  Finger(SDL_FINGERDOWN, kScreen, 2, 0.5f, 0.25f);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 360);  // the middle of the game
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 960);
  // A finger that began in the game stays the game's when it slides onto a bar.
  Finger(SDL_FINGERMOTION, kScreen, 2, 0.02f, 0.25f);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, -120);
}

TEST_F(SdlInputTranslatorTest, RealTouchesGetSmallIdsAndTheMouseWaitsForThemToLift) {
  Finger(SDL_FINGERDOWN, kScreen, 9001, 0.1f, 0.9f);
  Finger(SDL_FINGERDOWN, kScreen, 9002, 0.9f, 0.1f);
  Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f);  // ignored: fingers are down
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  Finger(SDL_FINGERUP, kScreen, 9001, 0.1f, 0.9f);
  Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f);  // the ignored click's release is ignored too
  Frames(2);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  Finger(SDL_FINGERDOWN, kScreen, 9003, 0.3f, 0.3f);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the freed id is reused
}

TEST_F(SdlInputTranslatorTest, MouseXAxisCountsRealPointerMovementOnly) {
  MouseMotion(0, 10, 4);                  // 10 window points = 20 pixels
  MouseMotion(SDL_TOUCH_MOUSEID, 50, 0);  // a touch screen's synthetic mouse
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20 * Input::kPointerAxisPerPixel);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -8 * Input::kPointerAxisPerPixel);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
  Finger(SDL_FINGERDOWN, kScreen, 1, 0.5f, 0.5f);
  Finger(SDL_FINGERMOTION, kScreen, 1, 0.6f, 0.5f, 0.1f, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 72 * Input::kPointerAxisPerPixel);
}

TEST_F(SdlInputTranslatorTest, EscapeAndAndroidBackAreTheBackKey) {
  Key(SDLK_ESCAPE);
  Frames(1);
  EXPECT_TRUE(Input::BackKeyDown());
  Key(SDLK_ESCAPE, true);  // key repeat while held is not a new press
  Key(SDLK_a);
  Frames(1);
  EXPECT_FALSE(Input::BackKeyDown());
  Key(SDLK_AC_BACK);
  Frames(1);
  EXPECT_TRUE(Input::BackKeyDown());
}
