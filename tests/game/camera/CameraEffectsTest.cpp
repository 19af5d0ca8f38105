/*
 * Drives the screen fade one physics step at a time and checks its length, its callbacks and the
 * overlay it draws. The fixture's first step starts the component, which begins clearing from
 * black by itself, so each test starts with that fade already one step in. Tests that need an idle
 * component first run it out with StepsUntilDone.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifecycle.h"
#include "engine/render/ScreenFade.h"
#include "game/camera/CameraEffects.h"
#include "game/core/FunctionLibrary.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using game::CameraEffects;
using Mode = game::Enums::FadeMode;

class CameraEffectsTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    effects = &Create("Main Camera").AddComponent<CameraEffects>();
    // The first frame starts the component, which opens the scene by clearing from black.
    StepPhysics(1);
  }
  void TearDown() override {
    HeadlessFixture::TearDown();
    // The overlay's alpha and the time scale are global and outlive the fixture, so they are put
    // back for the next test.
    engine::ScreenFade::SetAlpha(0.0f);
    engine::Time::SetTimeScale(1.0f);
  }
  // Physics steps (one per frame) until the running fade ends; -1 if it never does.
  int StepsUntilDone(int limit = 200) {
    // Steps before it looks, so the result counts the step in which the fade ended and is at least
    // 1.
    for (int steps = 1; steps <= limit; ++steps) {
      StepPhysics(1);
      if (!effects->IsFading()) return steps;
    }
    return -1;
  }

  CameraEffects* effects = nullptr;
};

TEST_F(CameraEffectsTest, TheSceneOpensClearingFromBlackAndEachFadeTakes34Steps) {
  ASSERT_EQ(effects->FadeMode(), Mode::FadeOut);
  EXPECT_NEAR(effects->fadeOpacity, 1.0f - CameraEffects::FADE_SPEED, 1e-6f);
  EXPECT_EQ(StepsUntilDone(), 33) << "34 steps with the one already run";
  EXPECT_EQ(effects->fadeOpacity, 0.0f);

  int blackAt = -1, clearAt = -1;
  int step = 0;
  // The callback captures step by reference and so records the loop's value at the moment it runs.
  ASSERT_TRUE(effects->FadeIn([&] { blackAt = step; }));
  EXPECT_EQ(effects->fadeOpacity, 0.0f);
  // Six steps more than the fade needs, to show that the opacity then stays at 1.
  for (step = 1; step <= 40; ++step) StepPhysics(1);
  EXPECT_EQ(blackAt, 34);
  EXPECT_EQ(effects->fadeOpacity, 1.0f);
  EXPECT_EQ(effects->FadeMode(), Mode::None);
  ASSERT_TRUE(effects->FadeOut([&] { clearAt = step; }));
  const int start = step;
  for (; step <= start + 40; ++step) StepPhysics(1);
  // The first loop leaves step at 41, and the first clearing step runs at that value. The 34th
  // therefore runs at 74, and 74 - 41 + 1 = 34.
  EXPECT_EQ(clearAt - start + 1, 34);
  EXPECT_EQ(effects->fadeOpacity, 0.0f);
}

TEST_F(CameraEffectsTest, ARequestDuringARunningFadeIsDroppedWithItsCallback) {
  // The opening fade is running: both directions are refused, and their callbacks never run.
  int dropped = 0;
  EXPECT_FALSE(effects->FadeIn([&] { ++dropped; }));
  EXPECT_FALSE(effects->FadeOut([&] { ++dropped; }));
  EXPECT_EQ(effects->FadeMode(), Mode::FadeOut);
  // Still 33, so the refused requests neither restarted nor shortened the running fade.
  ASSERT_EQ(StepsUntilDone(), 33);

  // Two requests in one step: the first wins.
  int first = 0;
  EXPECT_TRUE(effects->FadeIn([&] { ++first; }));
  EXPECT_FALSE(effects->FadeIn([&] { ++dropped; }));
  StepPhysics(10);
  EXPECT_FALSE(effects->FadeOut([&] { ++dropped; }));
  EXPECT_EQ(effects->FadeMode(), Mode::FadeIn);
  StepsUntilDone();
  // Longer than a whole fade, so a request that had been queued instead of dropped would have run
  // its callback by now.
  StepPhysics(50);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(dropped, 0);
}

TEST_F(CameraEffectsTest, AFadeRequestedWhileBlackStartsAgainFromClear) {
  StepsUntilDone();
  ASSERT_TRUE(effects->FadeIn());
  StepsUntilDone();
  ASSERT_EQ(effects->fadeOpacity, 1.0f);
  ASSERT_TRUE(effects->FadeIn());
  EXPECT_EQ(effects->fadeOpacity, 0.0f) << "the opacity jumps to clear before darkening again";
  EXPECT_EQ(StepsUntilDone(), 34);
}

TEST_F(CameraEffectsTest, ACallbackMayStartTheNextFadeAtOnce) {
  StepsUntilDone();
  bool cleared = false;
  // The callback starts the clearing within the step that ends the darkening, so IsFading is true
  // again when StepsUntilDone looks, and it counts both fades: 34 + 34 = 68.
  ASSERT_TRUE(effects->FadeIn([&] { EXPECT_TRUE(effects->FadeOut([&] { cleared = true; })); }));
  EXPECT_EQ(StepsUntilDone(100), 68) << "the clearing follows the darkening without a break";
  EXPECT_TRUE(cleared);
}

TEST_F(CameraEffectsTest, TheOverlayShowsTheEasedOpacityAndClearsWhenTheComponentGoes) {
  // With the fixture's own step this makes 11 of 34, so the opacity is about two thirds: far
  // enough from both ends for easing to differ from the plain value.
  StepPhysics(10);
  ASSERT_GT(effects->fadeOpacity, 0.6f);
  EXPECT_FLOAT_EQ(engine::ScreenFade::Alpha(), game::FunctionLibrary::EaseCurveMapping(effects->fadeOpacity, 1.0f));
  EXPECT_EQ(engine::ScreenFade::GetColor().r, 0.0f);
  EXPECT_NE(engine::ScreenFade::Alpha(), effects->fadeOpacity) << "eased, not linear";
  engine::Destroy(effects->GetSceneObject());
  StepPhysics(1);
  EXPECT_EQ(engine::ScreenFade::Alpha(), 0.0f);
}

TEST_F(CameraEffectsTest, FadesStandStillWhileTimeIsStopped) {
  const float opacity = effects->fadeOpacity;
  engine::Time::SetTimeScale(0.0f);
  // Frames rather than physics steps: they go on while the time scale is 0, but must not move the
  // fade.
  StepFrames(30);
  EXPECT_EQ(effects->fadeOpacity, opacity);
  engine::Time::SetTimeScale(1.0f);
  StepPhysics(1);
  EXPECT_LT(effects->fadeOpacity, opacity);
}

}  // namespace
