#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
// Read when no engine runs (a plain unit test of a helper): the clock of a world that has not started.
TimeState idleClock;

TimeState& Clock() {
  Engine* engine = Engine::Current();
  return engine ? engine->Clock() : idleClock;
}
}  // namespace

float Time::GameTime() {
  const TimeState& clock = Clock();
  return clock.inFixedStep ? clock.fixedTime : clock.time;
}
float Time::DeltaTime() {
  const TimeState& clock = Clock();
  return clock.inFixedStep ? FIXED_DELTA_TIME : clock.deltaTime;
}
float Time::FixedTime() { return Clock().fixedTime; }
float Time::UnscaledTime() { return Clock().unscaledTime; }
float Time::UnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::TimeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) {
  if (scale >= 0.0f) Clock().timeScale = scale;
}
int Time::TargetFrameRate() { return Clock().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { Clock().targetFrameRate = framesPerSecond; }
float Time::MaximumDeltaTime() { return Clock().maximumDeltaTime; }
uint64_t Time::FrameCount() { return Clock().frameCount; }
uint64_t Time::FixedStepCount() { return Clock().fixedStepCount; }
bool Time::InFixedStep() { return Clock().inFixedStep; }

}  // namespace engine
