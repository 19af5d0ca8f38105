/*
 * Implements the stepping, wrapping and smoothing helpers. The angle versions rest on DeltaAngle,
 * which rests on Repeat: they replace the target with current plus the shortest turn and then work
 * as on plain numbers, so results may leave 0..360.
 */
#include "engine/core/Mathf.h"

#include <cmath>

namespace engine {

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Floor, unlike truncation, also wraps negatives: Repeat(-30, 360) gives 330. The clamp catches
// rounding just outside the range.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// For length 3, t = 5 stays 5 within the period of 6 and gives 3 - |5 - 3| = 1, on the way back
// down.
float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// From 350 to 10 the raw -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // From 350 towards 10 by 15 this returns 365, not 5.
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // Game Programming Gems 4, 1.10: a polynomial stand-in for exp(-omega * dt), exact enough for game steps.
  smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  // Limits speed by limiting the distance the spring sees: smoothTime 0.5 and maxSpeed 10 give 5,
  // so going from 0 to 20 aims at 5 for this call.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    // Overshot (or already there): settle on the target at rest. The velocity is set outright rather than
    // divided by deltaTime, which would give NaN for a zero step.
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
  return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool Mathf::Approximately(float a, float b) {
  const float larger = std::fmax(std::fabs(a), std::fabs(b));
  // The denormal floor matters at zero: without it, two zeros would compare 0 < 0 and count as
  // different.
  const float tolerance = std::fmax(1e-6f * larger, std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

float Mathf::Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

}  // namespace engine
