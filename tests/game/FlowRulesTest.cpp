/*
 * Checks the small rules that turn a level number into a name, a picture index or a text, with
 * tables of pairs placed mostly at the edges where a result changes.
 */
#include <gtest/gtest.h>

#include "game/flow/FadeManager.h"
#include "game/flow/UiManager.h"

using game::UiManager;

TEST(FlowRules, LevelNamesForAnalytics) {
  const std::pair<int, const char*> cases[] = {{1, "level001"},   {7, "level007"},  {9, "level009"},
                                               {10, "level010"},  {42, "level042"}, {99, "level099"},
                                               {100, "level100"}, {123, "level123"}};
  for (auto [level, name] : cases) EXPECT_EQ(UiManager::LevelFormat(level), name) << level;
}

TEST(FlowRules, LosePictureByLevel) {
  // The pairs outside 21 to 28 fit (level - 1) / 4 in whole numbers: 16 gives 3, 17 gives 4, 33
  // gives 8. Level 21 would give 5 and level 26 would give 6 that way, but they must give 0 and 1.
  const std::pair<int, int> cases[] = {{1, 0},  {4, 0},  {5, 1},  {8, 1},  {9, 2},  {16, 3}, {17, 4}, {20, 4},
                                       {21, 0}, {25, 0}, {26, 1}, {28, 1}, {29, 7}, {32, 7}, {33, 8}};
  for (auto [level, picture] : cases) EXPECT_EQ(UiManager::LosePictureIndex(level), picture) << level;
}

TEST(FlowRules, ProgressTextCountsToTheEndOfTheGroupOfFour) {
  // The second number is the level rounded up to a multiple of four: 12 stays 12, 13 becomes 16.
  const std::pair<int, const char*> cases[] = {{1, "1/4"}, {4, "4/4"},    {5, "5/8"},
                                               {8, "8/8"}, {12, "12/12"}, {13, "13/16"}};
  for (auto [level, text] : cases) EXPECT_EQ(UiManager::ProgressText(level), text) << level;
}

TEST(FlowRules, LevelSceneNames) {
  EXPECT_EQ(game::FadeManager::LevelSceneName(1), "LEVEL 1");
  EXPECT_EQ(game::FadeManager::LevelSceneName(12), "LEVEL 12");
}
