/*
 * Small numeric helpers for motion, easing and showing times. They hold no state: the spring's
 * velocity belongs to the caller, who passes it back in on each step. The linear steps share one
 * pattern, with ClampedLinearMovement choosing the direction and the other two doing the step.
 */
#include "game/core/FunctionLibrary.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace game {

float FunctionLibrary::Spring(float source, float dest, float& velocity, float mass, float damping) {
  velocity = (velocity + (dest - source) / mass) * damping;
  return source + velocity;
}

engine::Vector2 FunctionLibrary::Spring(const engine::Vector2& source, const engine::Vector2& dest,
                                        engine::Vector2& velocity, float mass, float damping) {
  velocity = (velocity + (dest - source) / mass) * damping;
  return source + velocity;
}

engine::Vector3 FunctionLibrary::Spring(const engine::Vector3& source, const engine::Vector3& dest,
                                        engine::Vector3& velocity, float mass, float damping) {
  velocity = (velocity + (dest - source) / mass) * damping;
  return source + velocity;
}

// The cosine runs from 1 to -1, and the root pushes it towards those ends as power grows. For val
// 0.25, power 0 gives about 0.146, power 1 about 0.092 and power 3 about 0.023. Only the square of
// power is used, so its sign has no effect.
float FunctionLibrary::EaseCurveMapping(float val, float power) {
  const float c = std::cos(val * PI);
  const float p2 = power * power;
  return 1.0f - (c * std::sqrt((p2 + 1.0f) / (p2 * c * c + 1.0f)) * 0.5f + 0.5f);
}

float FunctionLibrary::EaseOutCurveMapping(float val) { return std::sin(val * PI * 0.5f); }

// From 5 towards 3, a delta of 1 gives 4 and a delta of 3 gives 3. A target already above value is
// returned at once, without a step.
float FunctionLibrary::ClampedLinearDecrease(float value, float target, float delta) {
  if (target < value - delta) return value - delta;
  return target;
}

float FunctionLibrary::ClampedLinearIncrease(float value, float target, float delta) {
  if (value + delta < target) return value + delta;
  return target;
}

float FunctionLibrary::ClampedLinearMovement(float value, float target, float delta) {
  if (value < target) return ClampedLinearIncrease(value, target, delta);
  if (value > target) return ClampedLinearDecrease(value, target, delta);
  return value;
}

std::string FunctionLibrary::FormatTime(float seconds) {
  constexpr double MILLISECONDS_PER_HOUR = 3600000.0;
  if (!std::isfinite(seconds)) return "00:00.000";
  // Rounded in double, where the float's exact value and every whole millisecond count are representable;
  // only the time within the hour is shown, so reducing modulo one hour first keeps any size in range.
  const double milliseconds =
      std::fmod(std::round(std::fabs(static_cast<double>(seconds)) * 1000.0), MILLISECONDS_PER_HOUR);
  // Rounding came before this split, so a carry reaches the minutes: 59.9996 s becomes 60000 ms
  // and shows as 01:00.000. 3725.5 s leaves 125500 ms after the hour is dropped and shows as
  // 02:05.500.
  const auto total = static_cast<int64_t>(milliseconds);
  return fmt::format("{:02}:{:02}.{:03}", total / 60000, (total / 1000) % 60, total % 1000);
}

}  // namespace game
