#pragma once
#include <limits>

namespace engine {

// Scalar helpers in 32-bit floats, angles in degrees.
class Mathf {
 public:
  static constexpr float PI = 3.1415927f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The small ones are inline: terrain generation and the flight model call them per sample and per step.
  static float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
  // t clamped to [0, 1].
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
  static float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
  }
  // Steps by at most maxDelta and never passes the target; a negative maxDelta moves away.
  static float MoveTowards(float current, float target, float maxDelta);
  // t wrapped into [0, length).
  static float Repeat(float t, float length);
  // t bounced back and forth between 0 and length.
  static float PingPong(float t, float length);
  // Shortest signed difference target - current, in (-180, 180].
  static float DeltaAngle(float current, float target);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  static float LerpAngle(float a, float b, float t);
  // Critically damped spring towards target taking about smoothTime seconds; keeps the velocity between calls
  // in currentVelocity, limits the speed to maxSpeed and never overshoots the target.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                          float deltaTime);
  static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                               float deltaTime);
  // Equal within a millionth of the larger magnitude (or a few denormals near zero).
  static bool Approximately(float a, float b);
  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float value);
};

}  // namespace engine
