#include "engine/audio/Oscillator.h"

#include <cmath>

namespace engine {
namespace {
constexpr float TWO_PI = 6.28318530718f;

// The polynomial correction of a unit step at phase 0 spread over one sample on either side.
float PolyBlep(float t, float dt) {
  if (t < dt) {
    const float x = t / dt;
    return x + x - x * x - 1.0f;
  }
  if (t > 1.0f - dt) {
    const float x = (t - 1.0f) / dt;
    return x * x + x + x + 1.0f;
  }
  return 0.0f;
}

float Wrap(float phase) { return phase - std::floor(phase); }
}  // namespace

Oscillator::Oscillator(Waveform waveform, float startPhase) : waveform(waveform), phase(Wrap(startPhase)) {}

float Oscillator::Next(float cyclesPerSample, float phaseOffset) {
  const float dt = std::fmin(std::fabs(cyclesPerSample), 0.49f);
  const float t = phaseOffset == 0.0f ? phase : Wrap(phase + phaseOffset);
  float value = 0.0f;
  switch (waveform) {
    case Waveform::Sine: value = std::sin(TWO_PI * t); break;
    case Waveform::Saw: value = 2.0f * t - 1.0f - PolyBlep(t, dt); break;
    case Waveform::Square: value = (t < 0.5f ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(Wrap(t + 0.5f), dt); break;
    case Waveform::Triangle:
      // Its harmonics fall fast enough that the plain shape does not audibly alias.
      value = 1.0f - 4.0f * std::fabs(t - 0.5f);
      break;
    default: value = 0.0f; break;
  }
  // Less than a cycle per sample: one step back into [0, 1) is the same as the floor, and cheaper.
  phase += cyclesPerSample;
  if (phase >= 1.0f) {
    phase -= 1.0f;
  } else if (phase < 0.0f) {
    phase += 1.0f;
  }
  return value;
}

}  // namespace engine
