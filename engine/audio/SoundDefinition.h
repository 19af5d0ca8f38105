#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundLayer.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// What a sound recipe says, as a plain copyable record: a mono sound of a given length mixed from layers,
// scaled to a peak, and for loops, its end blended into its start so it repeats without a seam.
struct SoundDefinition {
  static constexpr float MAX_DURATION = 120.0f;
  static constexpr int MIN_SAMPLE_RATE = 8000;
  static constexpr int MAX_SAMPLE_RATE = 96000;
  // Repetitions of one layer: beyond this a recipe is a mistake, not a sound.
  static constexpr float MAX_REPETITIONS = 100000.0f;

  float duration = 1.0f;
  int sampleRate = 44100;
  int32_t seed = 1;
  // The finished sound's highest sample; 0 leaves the level as mixed.
  float peak = 0.9f;
  bool loop = false;
  // Loops: seconds over which the end is blended into the start.
  float crossfade = 0.0f;
  std::vector<SoundLayer> layers;

  static void Reflect(TypeBuilder<SoundDefinition>& type);
  // The first value out of range, as a field path and a message; true when all is well.
  bool Check(std::string& field, std::string& problem) const;
};

}  // namespace engine
