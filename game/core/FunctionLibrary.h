#pragma once
#include <string>

#include "engine/core/MathTypes.h"

namespace game {

// Stateless smoothing, easing and formatting helpers, in 32-bit floats with pi = 3.1415927.
class FunctionLibrary {
 public:
  FunctionLibrary() = delete;

  static constexpr float PI = 3.1415927f;

  // One step of a damped spring: velocity <- (velocity + (dest - source) / mass) * damping, returns
  // source + velocity. Call once per physics step and keep velocity between calls; the vector forms work per
  // component.
  static float Spring(float source, float dest, float& velocity, float mass, float damping);
  static engine::Vector2 Spring(const engine::Vector2& source, const engine::Vector2& dest, engine::Vector2& velocity,
                                float mass, float damping);
  static engine::Vector3 Spring(const engine::Vector3& source, const engine::Vector3& dest, engine::Vector3& velocity,
                                float mass, float damping);

  // S-shaped map of [0, 1] onto [0, 1] that steepens with power; 0.5 at 0.5 for every power. Not clamped.
  static float EaseCurveMapping(float val, float power);
  static float EaseOutCurveMapping(float val);

  // Step by delta towards target without passing it.
  static float ClampedLinearDecrease(float value, float target, float delta);
  static float ClampedLinearIncrease(float value, float target, float delta);
  static float ClampedLinearMovement(float value, float target, float delta);

  // "mm:ss.fff" to the nearest millisecond; whole hours are dropped, and a negative time shows its size.
  // A time that is not a number (or infinite) shows as 00:00.000.
  static std::string FormatTime(float seconds);
};

}  // namespace game
