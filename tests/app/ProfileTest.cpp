/*
 * Opens a profile with and without the reset flag and checks what becomes of the values and files
 * already there.
 */
#include <gtest/gtest.h>

#include "app/Profile.h"
#include "engine/save/DefaultSaveStore.h"
#include "tests/support/TempDataDir.h"

TEST(ProfileOpen, ResetMovesTheOldProfileAsideAndStartsEmpty) {
  testsupport::TempDataDir data;
  engine::DefaultSaveStore().SaveInt("coins", 77);
  engine::DefaultSaveStore().SaveInt("coins", 78);  // now there is a backup too
  testing::internal::CaptureStderr();
  ASSERT_EQ(app::OpenProfile(data.Path(), true), "");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("kept as"), std::string::npos);
  EXPECT_FALSE(engine::DefaultSaveStore().HasKey("coins"));
  int aside = 0;
  for (auto& entry : std::filesystem::directory_iterator(data.Path()))
    aside += entry.path().filename().string().find(".before-reset-") != std::string::npos;
  // Two files were moved: the profile holding 78 and the backup left by the second save.
  EXPECT_EQ(aside, 2);

  ASSERT_EQ(app::OpenProfile(data.Path(), false), "");  // a normal launch keeps what is there
  engine::DefaultSaveStore().SaveInt("coins", 5);
  // Opening once more between the save and the load makes the 5 survive a further launch.
  ASSERT_EQ(app::OpenProfile(data.Path(), false), "");
  EXPECT_EQ(engine::DefaultSaveStore().LoadInt("coins"), 5);
}
