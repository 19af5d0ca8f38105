#pragma once
#include "engine/audio/SynthEnums.h"

namespace engine {

// A band-limited tone generator (saw and square with polyBLEP corners, so high notes do not alias). Noise
// waveforms are not its business (NoiseGenerator).
class Oscillator {
 public:
  explicit Oscillator(Waveform waveform = Waveform::Sine, float startPhase = 0.0f);

  // One sample at the given frequency (cycles per sample, below 1 either way), with an extra phase offset in cycles
  // for phase modulation; then advances.
  float Next(float cyclesPerSample, float phaseOffset = 0.0f);
  float Phase() const { return phase; }

 private:
  Waveform waveform;
  float phase;
};

}  // namespace engine
