/*
 * Checks tweens that act on an object's transform while the engine's frame loop drives them. The
 * fixture makes one box per test; a test starts tweens on it, steps frames of 1/60 s and reads the
 * transform back. Linear easing makes the halfway values easy to work out.
 */
#include <gtest/gtest.h>

#include "engine/core/tween/ObjectTweens.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class ObjectTweens : public testsupport::EngineFixture {
 protected:
  GameObject* box = nullptr;
  void SetUp() override {
    LoadScene([this](Scene&) { box = GameObject::Create("Box"); });
  }
};
}  // namespace

TEST_F(ObjectTweens, RunInTheFrameLoopOnGameTime) {
  bool done = false;
  Tweens::Scale(box->GetTransform(), 2.0f, 0.5f)->SetEase(Ease::Linear)->OnComplete([&] { done = true; });
  Frames(15);
  // 0.5 s is 30 frames, so after 15 the scale is halfway from 1 to 2.
  EXPECT_NEAR(box->GetTransform().LocalScale().x, 1.5f, 1e-3f);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(box->GetTransform().LocalScale().x, 1.5f, 1e-3f);  // paused with game time
  Time::SetTimeScale(1);
  Frames(15);
  EXPECT_TRUE(done);
  EXPECT_EQ(box->GetTransform().LocalScale(), Vec3(2, 2, 2));
}

TEST_F(ObjectTweens, RecoilKickGoesOutAndBack) {
  box->GetTransform().SetLocalPosition({0, 0, 0});
  Tweens::LocalRotate(box->GetTransform(), Vec3{-40, 0, 0}, 0.1f)
      ->SetEase(Ease::Linear)
      ->SetLoops(2, LoopType::Yoyo);
  Tweens::LocalMoveZ(box->GetTransform(), -0.3f, 0.1f)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
  // 0.1 s is 6 frames: the first loop ends at the full kick, and the second returns to the start
  // by frame 12.
  Frames(6);
  EXPECT_NEAR(Quat::Angle(box->GetTransform().LocalRotation(), Quat::Identity()), 40, 0.5f);
  EXPECT_NEAR(box->GetTransform().LocalPosition().z, -0.3f, 1e-3f);
  Frames(6);
  EXPECT_TRUE(box->GetTransform().LocalRotation() == Quat::Identity());
  EXPECT_NEAR(box->GetTransform().LocalPosition().z, 0, 1e-4f);
}

TEST_F(ObjectTweens, EndSilentlyWhenTheirObjectIsDestroyed) {
  bool completed = false;
  Tweens::Move(box->GetTransform(), {5, 0, 0}, 1)->OnComplete([&] { completed = true; });
  Frames(10);
  Destroy(box);
  // Ten of the tween's 60 frames have passed, so 70 more would be enough to complete it if it were
  // still running.
  Frames(70);
  EXPECT_FALSE(completed);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}
