#pragma once
#include <cstdint>
#include <vector>

namespace engine {

struct SoundDefinition;

// Renders sound recipes: every layer into one mono buffer, the loop seam blended, the result scaled to the
// recipe's peak. Deterministic: a definition and its seed always give the same samples. Pure computation on
// its inputs, so it runs on worker threads.
class SoundSynth {
 public:
  // Samples at the definition's rate, duration × rate of them.
  static std::vector<float> Render(const SoundDefinition& sound);
  // Rounded to 16 bits, clamped to full scale.
  static std::vector<int16_t> ToPcm(const std::vector<float>& samples);
};

}  // namespace engine
