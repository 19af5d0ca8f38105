#pragma once
#include <cstdint>

#include "engine/audio/SynthEnums.h"
#include "engine/core/RandomStream.h"

namespace engine {

// White, pink (−3 dB per octave) or brown (−6 dB per octave) noise in about [−1, 1], the same for the same
// seed on every platform.
class NoiseGenerator {
 public:
  NoiseGenerator(Waveform colour, int32_t seed);
  float Next();
  // A uniform draw in [−1, 1] from the same stream (for jitter).
  float Bipolar();

 private:
  Waveform colour;
  RandomStream random;
  float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, b3 = 0.0f, b4 = 0.0f, b5 = 0.0f, b6 = 0.0f;
  float brown = 0.0f;
};

}  // namespace engine
