#include "engine/audio/NoiseGenerator.h"

namespace engine {

NoiseGenerator::NoiseGenerator(Waveform colour, int32_t seed) : colour(colour), random(seed) {}

float NoiseGenerator::Bipolar() { return random.Range(-1.0f, 1.0f); }

float NoiseGenerator::Next() {
  const float white = Bipolar();
  switch (colour) {
    case Waveform::PinkNoise: {
      // Paul Kellet's refined pink filter; the sum is scaled back to about ±1.
      b0 = 0.99886f * b0 + white * 0.0555179f;
      b1 = 0.99332f * b1 + white * 0.0750759f;
      b2 = 0.96900f * b2 + white * 0.1538520f;
      b3 = 0.86650f * b3 + white * 0.3104856f;
      b4 = 0.55000f * b4 + white * 0.5329522f;
      b5 = -0.7616f * b5 - white * 0.0168980f;
      const float pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362f;
      b6 = white * 0.115926f;
      return pink * 0.2f;
    }
    case Waveform::BrownNoise:
      // Integrated white noise with a leak, so it wanders but never drifts away.
      brown = 0.996f * brown + white * 0.06f;
      return brown * 2.5f;
    default: return white;
  }
}

}  // namespace engine
