#pragma once
#include <cstddef>
#include <vector>

#include "engine/audio/ReverbSettings.h"

namespace engine {

// A light stereo room: the input waits its predelay, is smeared by two all-pass diffusers and circulates in
// four damped delay lines mixed by a Hadamard matrix (a feedback delay network), whose taps make the left and
// right tails.
class Reverb {
 public:
  Reverb(const ReverbSettings& settings, int sampleRate);
  // Adds the tail of in to left and right.
  void Process(const float* in, float* left, float* right, size_t count);

 private:
  struct Delay {
    std::vector<float> buffer;
    size_t at = 0;
    float Read() const { return buffer[at]; }
    void Write(float value) {
      buffer[at] = value;
      if (++at == buffer.size()) at = 0;
    }
  };
  static constexpr int LINES = 4;

  Delay predelay;
  Delay diffusers[2];
  Delay lines[LINES];
  float feedback[LINES] = {};
  float damped[LINES] = {};
  float damping;
  float width;
};

}  // namespace engine
