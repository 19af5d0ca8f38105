#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

namespace {

constexpr double PERIOD = 1.0 / 30.0;

TEST(PlatformFramePacerTest, HoldsFramesToTheTargetGridAndMovesTheGridAfterAStall) {
  engine::FramePacer pacer(30);
  EXPECT_EQ(pacer.WaitBeforeFrame(5.0), 0.0);  // the first frame never waits
  pacer.FrameStarted(5.0);
  // A frame that took 10 ms waits out the rest of the period.
  EXPECT_NEAR(pacer.WaitBeforeFrame(5.010), PERIOD - 0.010, 1e-9);
  // Starting a little late keeps the grid: the next deadline is two periods after the first start.
  pacer.FrameStarted(5.0 + PERIOD + 0.004);
  EXPECT_NEAR(pacer.WaitBeforeFrame(5.0 + PERIOD + 0.010), PERIOD - 0.010, 1e-9);
  // A long stall starts a new grid instead of running short frames to catch up.
  pacer.FrameStarted(6.0);
  EXPECT_NEAR(pacer.WaitBeforeFrame(6.0), PERIOD, 1e-9);
  EXPECT_EQ(pacer.WaitBeforeFrame(6.0 + PERIOD), 0.0);
}

TEST(PlatformFramePacerTest, NoTargetMeansNoWait) {
  engine::FramePacer pacer(0);
  pacer.FrameStarted(1.0);
  EXPECT_EQ(pacer.WaitBeforeFrame(1.0), 0.0);
  pacer.SetTargetFrameRate(30);
  pacer.FrameStarted(2.0);
  EXPECT_GT(pacer.WaitBeforeFrame(2.0), 0.0);
}

}  // namespace
