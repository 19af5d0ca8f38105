#pragma once
#include <cstdint>

namespace engine {

// The clock of one engine: game time (scaled), unscaled time, the frame and physics-step counts.
struct TimeState {
  float time = 0.0f;
  float deltaTime = 0.0f;
  float fixedTime = 0.0f;
  float unscaledTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = -1;
  uint64_t frameCount = 0;
  uint64_t fixedStepCount = 0;
  bool inFixedStep = false;
};

// Static face of the running engine's clock, as game code reads it.
class Time {
 public:
  static constexpr float FIXED_DELTA_TIME = 0.02f;

  // Game time in seconds; inside a physics step, the time of that step.
  static float GameTime();
  // Seconds of game time this frame; inside a physics step, the step length.
  static float DeltaTime();
  static float FixedDeltaTime() { return FIXED_DELTA_TIME; }
  static float FixedTime();
  static float UnscaledTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  // 0 stops physics and game-time waits; frames, input and unscaled waits go on. Negative values are refused.
  static void SetTimeScale(float scale);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  // The longest game time one frame may advance: a long stall does not run a burst of physics steps.
  static float MaximumDeltaTime();
  static uint64_t FrameCount();
  static uint64_t FixedStepCount();
  static bool InFixedStep();
};

}  // namespace engine
