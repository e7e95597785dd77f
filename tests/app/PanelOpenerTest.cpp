/*
 * Checks the table of panels that can be opened by name, and the engine module that opens one of
 * them. The module is added before the level opens and waits for the start screen to settle.
 */
#include <gtest/gtest.h>

#include "app/PanelOpener.h"
#include "tests/game/LevelFixture.h"

using game::UiManager;

namespace {

class PanelOpenerTest : public testsupport::LevelFixture {};

TEST_F(PanelOpenerTest, EveryNameIsInTheTableOnce) {
  for (const app::OpenablePanel& panel : app::OpenablePanels()) {
    // Comparing addresses catches duplicates: of two entries sharing a name, the lookup can return
    // only one.
    EXPECT_EQ(app::FindOpenablePanel(panel.name), &panel);
    EXPECT_FALSE(panel.steps.empty()) << panel.name;
  }
  EXPECT_EQ(app::FindOpenablePanel("nowhere"), nullptr);
}

TEST_F(PanelOpenerTest, OpensTheShopOnceTheStartScreenIsUp) {
  auto& opener = engine.AddModule<app::PanelOpener>(*app::FindOpenablePanel("shop"));
  Open(1);
  Frames(1);
  EXPECT_FALSE(opener.Done());  // the start screen is still settling
  Settle();
  Frames(1);
  EXPECT_TRUE(opener.Done());
  EXPECT_TRUE(PanelShown(UiManager::kShopPanel));
}

}  // namespace
