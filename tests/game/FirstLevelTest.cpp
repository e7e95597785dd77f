#include <gtest/gtest.h>

#include "game/flow/FadeManager.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/LevelFixture.h"
#include "tests/support/ShippedLevels.h"

namespace {

// The shipped levels, LEVEL 1 played by someone new to the game: play pressed, no shot fired.
class FirstLevel : public testsupport::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    engine.SetBuildList(game::LevelScene::BuildList(
        game::LevelFile::LoadDirectory(testsupport::ShippedLevelDirectory()), data.Path()));
  }
  // Opens the level and waits past its opening cutscene, if it has one, for the start screen.
  void Start(int level) {
    game::FadeManager::KeepChosenLevel(engine);
    Open(level);
    for (int i = 0; i < 60 * 30 && !(game::UiManager::instance && Ui().InitComplete); ++i) Frames(1);
    ASSERT_TRUE(Ui().InitComplete);
  }
  static bool HintShown() {
    const engine::GameObject* hint = engine::GameObject::Find("FirstShotHint");
    return hint && hint->ActiveInHierarchy();
  }
};

TEST_F(FirstLevel, ANewPlayerIsToldHowToFireAndCannotLoseInTheFirstTenSeconds) {
  Start(1);
  EXPECT_FALSE(HintShown()) << "not on the start screen";
  Press(*Ui().playBtn);
  Seconds(0.5);
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(engine::GameObject::Find("FirstShotHint")->GetComponent<engine::ui::Text>()->GetText(),
            "Tap an enemy to fire");
  Seconds(10);
  EXPECT_FALSE(game::GameManager::instance->loseGame) << "lost in the first 10 s without a shot";
  EXPECT_TRUE(HintShown()) << "still no shot";

  // A tap on the play area fires, and the hint has done its work.
  const engine::Vec2 middle{360, 700};
  input.Queue({engine::PointerEvent::Kind::Down, 0, middle});
  Frames(2);
  input.Queue({engine::PointerEvent::Kind::Up, 0, middle});
  Frames(2);
  EXPECT_FALSE(HintShown());
}

TEST_F(FirstLevel, TheOtherLevelsShowNoHint) {
  Start(2);
  Press(*Ui().playBtn);
  Seconds(0.5);
  EXPECT_FALSE(HintShown());
}

}  // namespace
