/*
 * Saves a window placement to a directory, loads it back, then overwrites the file with damaged
 * text to see it refused.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/WindowPlacement.h"
#include "tests/support/TempDataDir.h"

using app::WindowPlacement;

TEST(WindowPlacement, IsKeptBetweenRunsAndADamagedFileIsReportedAndIgnored) {
  testsupport::TempDataDir data;
  std::string warning;
  EXPECT_FALSE(WindowPlacement::Load(data.Path(), warning)) << "no file yet";
  EXPECT_EQ(warning, "");

  ASSERT_EQ((WindowPlacement{{100, 60, 540, 960}, true}).Save(data.Path()), "");
  std::optional<WindowPlacement> loaded = WindowPlacement::Load(data.Path(), warning);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->rect, (engine::IntRect{100, 60, 540, 960}));
  EXPECT_TRUE(loaded->fullscreen);

  // Three kinds of damage: JSON that breaks off, a complete object with a width of zero, and a
  // wrong outermost type.
  for (const char* damaged : {"{\"x\": 1", "{\"x\": 1, \"y\": 2, \"width\": 0, \"height\": 5}", "[]"}) {
    std::ofstream(WindowPlacement::File(data.Path())) << damaged;
    // Cleared so that a warning from the previous round cannot satisfy the check.
    warning.clear();
    EXPECT_FALSE(WindowPlacement::Load(data.Path(), warning)) << damaged;
    EXPECT_NE(warning.find("window.json is damaged"), std::string::npos) << warning;
  }
}
