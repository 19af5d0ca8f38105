#pragma once
#include <cstdint>
#include <vector>

namespace engine {

struct MusicInstrument;

// Renders one note of a melodic instrument (synth, pluck or fm; kits play recorded sounds instead): mono
// samples from the note's start to the end of its release.
class InstrumentVoice {
 public:
  static float Frequency(int midiPitch);
  static std::vector<float> Render(const MusicInstrument& instrument, int midiPitch, float velocity, double gateSeconds,
                                   int sampleRate, int32_t seed);
};

}  // namespace engine
