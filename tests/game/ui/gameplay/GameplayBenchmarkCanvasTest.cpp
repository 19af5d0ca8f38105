/*
 * Drives the benchmark overlay on the gameplay fixture: its toggles switch the autopilot and
 * energy saving, and its widgets mirror that state. SetUp finds the overlay in the scene, takes
 * the benchmark it refers to, and requires that one to steer the fixture's bicycle, because the
 * tests read what the autopilot does from the fixture's controls. Button colours and groups are
 * checked right after a toggle, the input indicators after frames have run.
 */
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/ui/gameplay/BenchmarkCanvas.h"
#include "tests/game/ui/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

using game::BenchmarkCanvas;

class GameplayBenchmarkCanvasTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be tested
    // here before the scene is used.
    if (HasFatalFailure()) return;
    overlay = ActiveScene().FindObjectOfType<BenchmarkCanvas>(true);
    ASSERT_NE(overlay, nullptr);
    benchmark = overlay->benchmark.Get();
    ASSERT_NE(benchmark, nullptr);
    ASSERT_EQ(benchmark->Bike.Get(), bike);
  }
  BenchmarkCanvas* overlay = nullptr;
  game::AI_FlightBenchmark* benchmark = nullptr;
};

TEST_F(GameplayBenchmarkCanvasTest, TheOverlayIsHiddenUntilAskedForAndTheBenchmarkStartsOff) {
  EXPECT_FALSE(overlay->overlay->ActiveSelf());
  EXPECT_FALSE(benchmark->Enabled());
  EXPECT_EQ(overlay->autopilotButton->GetColor(), BenchmarkCanvas::OFF_COLOR);
  EXPECT_TRUE(overlay->disabledGroup->ActiveSelf());
  EXPECT_FALSE(overlay->enabledGroup->ActiveSelf());
  overlay->ToggleOverlay();
  EXPECT_TRUE(overlay->overlay->ActiveSelf());
}

TEST_F(GameplayBenchmarkCanvasTest, TheAutopilotToggleFliesAndSwitchedOffMidFlightReleasesEverything) {
  overlay->ToggleAutopilot();
  EXPECT_TRUE(benchmark->Enabled());
  EXPECT_EQ(overlay->autopilotButton->GetColor(), BenchmarkCanvas::ON_COLOR);
  EXPECT_TRUE(overlay->enabledGroup->ActiveSelf());
  EXPECT_FALSE(overlay->disabledGroup->ActiveSelf());
  UiFrames(30);
  // It holds go on the run-up, and the indicators show what it holds.
  ASSERT_TRUE(controls->GoForward());
  EXPECT_EQ(overlay->forward->GetColor(), overlay->visible);
  // A negative tilt lights left and a positive one right, so at a tilt of exactly 0 both stay
  // invisible.
  EXPECT_EQ(overlay->left->GetColor(), controls->Tilt() < 0.0f ? overlay->visible : overlay->invisible);
  EXPECT_EQ(overlay->right->GetColor(), controls->Tilt() > 0.0f ? overlay->visible : overlay->invisible);

  overlay->ToggleAutopilot();
  EXPECT_FALSE(benchmark->Enabled());
  // Checked before another frame runs: switching off must itself release the inputs.
  EXPECT_FALSE(controls->GoForward() || controls->GoForwardPressed() || controls->TiltLeftPressed() ||
               controls->TiltRightPressed());
  EXPECT_EQ(controls->Tilt(), 0.0f);
  EXPECT_EQ(overlay->autopilotButton->GetColor(), BenchmarkCanvas::OFF_COLOR);
  UiFrames(1);
  EXPECT_EQ(overlay->forward->GetColor(), overlay->invisible);
}

TEST_F(GameplayBenchmarkCanvasTest, TheEnergyToggleFlipsEnergySaving) {
  // The starting value is read, not assumed, so two toggles must lead back to whatever was
  // authored.
  const bool before = benchmark->conserveEnergy;
  overlay->ToggleEnergyConservation();
  EXPECT_EQ(benchmark->conserveEnergy, !before);
  EXPECT_EQ(overlay->energyButton->GetColor(), !before ? BenchmarkCanvas::ON_COLOR : BenchmarkCanvas::OFF_COLOR);
  overlay->ToggleEnergyConservation();
  EXPECT_EQ(benchmark->conserveEnergy, before);
  EXPECT_EQ(overlay->energyButton->GetColor(), before ? BenchmarkCanvas::ON_COLOR : BenchmarkCanvas::OFF_COLOR);
}

}  // namespace
}  // namespace gameplay_test
