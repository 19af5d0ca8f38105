#pragma once
#include "engine/audio/SynthEnums.h"

namespace engine {

// A two-pole state-variable filter (the trapezoidal form, stable while its cutoff moves every few samples).
// The band pass is scaled to unit gain at its centre.
class StateVariableFilter {
 public:
  StateVariableFilter() = default;
  StateVariableFilter(FilterType type, float cutoffHz, float resonance, float sampleRate);

  // Cutoff clamped to below the Nyquist frequency; resonance is the filter's Q (0.707: no peak).
  void Set(float cutoffHz, float resonance, float sampleRate);
  float Process(float input);
  FilterType Type() const { return type; }

 private:
  FilterType type = FilterType::None;
  float k = 1.41421356f;
  float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
  float ic1 = 0.0f, ic2 = 0.0f;
};

}  // namespace engine
