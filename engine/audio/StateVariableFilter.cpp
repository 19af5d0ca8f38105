/*
 * Filters a stream one sample at a time. Set turns cutoff and resonance into coefficients and
 * leaves the two state values alone, so it can be called between samples without restarting the
 * filter.
 */
#include "engine/audio/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

namespace engine {

StateVariableFilter::StateVariableFilter(FilterType type, float cutoffHz, float resonance, float sampleRate)
    : type(type) {
  Set(cutoffHz, resonance, sampleRate);
}

void StateVariableFilter::Set(float cutoffHz, float resonance, float sampleRate) {
  // The tangent has its pole at half the sample rate; at 0.49 of the rate g is still finite, about
  // 32.
  const float cutoff = std::clamp(cutoffHz, 10.0f, sampleRate * 0.49f);
  const float g = std::tan(3.14159265f * cutoff / sampleRate);
  k = 1.0f / std::max(0.05f, resonance);
  a1 = 1.0f / (1.0f + g * (g + k));
  a2 = g * a1;
  a3 = g * a2;
}

float StateVariableFilter::Process(float input) {
  if (type == FilterType::None) return input;
  const float v3 = input - ic2;
  const float v1 = a1 * ic1 + a2 * v3;
  const float v2 = ic2 + a2 * ic1 + a3 * v3;
  ic1 = 2.0f * v1 - ic1;
  ic2 = 2.0f * v2 - ic2;
  switch (type) {
    case FilterType::LowPass: return v2;
    // What is left of the input without its band and low parts.
    case FilterType::HighPass: return input - k * v1 - v2;
    case FilterType::BandPass: return k * v1;
    default: return input;
  }
}

}  // namespace engine
