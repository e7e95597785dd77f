/*
 * Checks that the first instance and its values outlive a scene load, and that the copy brought by
 * the later scene goes away without replacing them.
 */
#include <gtest/gtest.h>

#include "game/flow/RunTimeUsed.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using game::RunTimeUsed;

TEST(RunTimeUsedTest, FirstInstanceWinsAcrossSceneLoads) {
  Engine engine;
  auto level = [](bool startDemo) {
    return SceneDefinition{"LEVEL", [startDemo](Scene&) {
                             GameObject::Create("RunTime")->AddComponent<RunTimeUsed>()->demo = startDemo;
                           }};
  };
  engine.LoadSceneNow(level(false));
  RunTimeUsed* first = RunTimeUsed::Instance;
  ASSERT_NE(first, nullptr);
  first->LoseTime = 3;
  engine.LoadSceneNow(level(true));  // the new scene's copy carries other starting values
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(RunTimeUsed::Instance, first);
  EXPECT_EQ(RunTimeUsed::Instance->LoseTime, 3);
  EXPECT_FALSE(RunTimeUsed::Instance->demo);
  // Zero is expected rather than one, because the surviving instance is not listed among the new
  // scene's own objects.
  int copies = 0;
  for (GameObject* o : engine.ActiveScene().AllObjects()) copies += o->GetComponent<RunTimeUsed>() != nullptr;
  EXPECT_EQ(copies, 0);  // the late copy is gone
}
