/*
 * Checks what haptic plays send to game controllers and what the system records about them. Each
 * test attaches virtual SDL controllers whose rumble callback writes the two motor strengths to a
 * log, then compares that log with the return value of Play and with the Played record. Play
 * returns how many controllers it reached, and the record grows even when that is none.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/haptics/HapticSystem.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct RumbleLog {
  std::vector<std::pair<Uint16, Uint16>> calls;
};

// SDL calls this with the pointer set in the description; returning 0 reports success.
int OnRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<RumbleLog*>(userdata)->calls.emplace_back(low, high);
  return 0;
}

// Virtual game controllers stand in for real ones: their rumble callback receives what the game sends.
class HapticSystemTest : public testsupport::EngineFixture {
 protected:
  HapticSystem& haptics = engine.AddModule<HapticSystem>(true);

  void SetUp() override {
    LoadScene([](Scene&) {});
  }
  // Detaching takes a device index, and indices shift as devices go, so each controller is looked
  // up again by its lasting instance id.
  void TearDown() override {
    while (!attached_.empty()) {
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == attached_.back()) SDL_JoystickDetachVirtual(i);
      attached_.pop_back();
    }
  }
  RumbleLog& AttachController() {
    // SDL keeps the raw pointer to the log, and tests hold references to it. Each log is therefore
    // allocated on its own, so its address holds when the vector grows.
    logs_.push_back(std::make_unique<RumbleLog>());
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = logs_.back().get();
    desc.Rumble = OnRumble;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    attached_.push_back(SDL_JoystickGetDeviceInstanceID(index));
    return *logs_.back();
  }

 private:
  std::vector<std::unique_ptr<RumbleLog>> logs_;
  std::vector<SDL_JoystickID> attached_;
};

}  // namespace

TEST_F(HapticSystemTest, RumblesEveryControllerOrOneAndRecordsEachHaptic) {
  RumbleLog& first = AttachController();
  RumbleLog& second = AttachController();
  ASSERT_EQ(haptics.ControllerCount(), 2);

  // 30 frames put the game clock at 0.5 s, the time expected in the first record.
  Frames(30);
  EXPECT_EQ(haptics.Play(HapticType::Heavy), 2);
  ASSERT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(first.calls[0], (std::pair<Uint16, Uint16>{0xffff, 0xcccc}));
  EXPECT_EQ(second.calls.size(), 1u);

  // The second argument picks one controller; without it all are played and the record holds -1 as
  // the id.
  EXPECT_EQ(haptics.Play(HapticType::Light, 1), 1);
  EXPECT_EQ(first.calls.size(), 1u);
  ASSERT_EQ(second.calls.size(), 2u);
  EXPECT_LT(second.calls[1].first, first.calls[0].first);  // light is weaker than heavy

  ASSERT_EQ(haptics.Played().size(), 2u);
  EXPECT_EQ(haptics.Played()[0].type, HapticType::Heavy);
  EXPECT_NEAR(haptics.Played()[0].gameTime, 0.5f, 1e-4f);
  EXPECT_EQ(haptics.Played()[0].controllerId, -1);
  EXPECT_EQ(haptics.Played()[1].type, HapticType::Light);
  EXPECT_EQ(haptics.Played()[1].controllersReached, 1);
}

TEST_F(HapticSystemTest, WithoutControllersOnlyTheRecordRemains) {
  EXPECT_EQ(haptics.Play(HapticType::Medium), 0);
  ASSERT_EQ(haptics.Played().size(), 1u);
  EXPECT_EQ(haptics.Played()[0].controllersReached, 0);

  RumbleLog& pad = AttachController();
  EXPECT_EQ(haptics.Play(HapticType::Medium), 1);  // a controller plugged in later is found
  EXPECT_EQ(pad.calls.size(), 1u);
}

TEST_F(HapticSystemTest, TheRecordKeepsOnlyTheLatestPlays) {
  // Three plays more than the record holds. Only the last is Heavy, so finding it at the back
  // shows that the oldest entries were dropped.
  const size_t plays = HapticSystem::kRecordedPlays + 3;
  for (size_t i = 0; i < plays; ++i) haptics.Play(i + 1 == plays ? HapticType::Heavy : HapticType::Light);
  ASSERT_EQ(haptics.Played().size(), HapticSystem::kRecordedPlays);
  EXPECT_EQ(haptics.Played().back().type, HapticType::Heavy);
  EXPECT_EQ(haptics.Played().front().type, HapticType::Light);
}

TEST_F(HapticSystemTest, SwitchedOffNothingIsPlayedOrRecorded) {
  RumbleLog& pad = AttachController();
  haptics.SetEnabled(false);
  for (HapticType t : {HapticType::Light, HapticType::Medium, HapticType::Heavy})
    EXPECT_EQ(haptics.Play(t), 0);
  EXPECT_TRUE(pad.calls.empty());
  EXPECT_TRUE(haptics.Played().empty());

  haptics.SetEnabled(true);
  haptics.Play(HapticType::Medium);
  // One call only: the plays made while switched off were not kept for later.
  EXPECT_EQ(pad.calls.size(), 1u);
  EXPECT_EQ(haptics.Played().size(), 1u);
}
