#include <gtest/gtest.h>

#include "engine/platform/WindowLayout.h"

using engine::IntRect;

TEST(WindowLayout, TheGameAreaIsTheLargestCentredNineBySixteen) {
  struct Case {
    int width, height;
    IntRect area;
  } cases[] = {
      {720, 1280, {0, 0, 720, 1280}},     // the game's own shape: no bars
      {1920, 1080, {656, 0, 608, 1080}},  // fullscreen on a landscape display: pillarbox
      {1000, 1280, {140, 0, 720, 1280}},  // a window dragged wider
      {720, 1600, {0, 160, 720, 1280}},   // a window dragged taller: letterbox
      {1, 1, {0, 0, 1, 1}},               // never an empty area
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::FitGameArea(c.width, c.height), c.area) << c.width << "x" << c.height;
  }
}

TEST(WindowLayout, TheWindowFitsTheUsableAreaWithAMarginAndIsCentredInIt) {
  struct Case {
    IntRect usable;
    IntRect window;
  } cases[] = {
      // A 1080p screen: the whole game, gear and counters included, is on the screen.
      {{0, 0, 1920, 1080}, {686, 54, 547, 972}},
      // A task bar at the bottom and a second display to the right.
      {{1920, 0, 1920, 1040}, {2616, 52, 527, 936}},
      // A portrait display: the width is what limits.
      {{0, 0, 800, 2000}, {100, 466, 600, 1067}},
  };
  for (const Case& c : cases) {
    const IntRect window = engine::FitWindow(c.usable);
    EXPECT_EQ(window, c.window);
    EXPECT_TRUE(c.usable.Contains(window));
  }
}
