#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/MusicInstrument.h"
#include "engine/audio/MusicPart.h"
#include "engine/audio/ReverbSettings.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// What a music score says, as a plain record: the tempo and metre, named sections with their lengths in bars,
// the form (the order the sections play in), the instruments, the parts and the room they play in. The
// piece is as long as its form; as a loop, the notes and the room still ringing at its end carry over into
// its start.
struct MusicDefinition {
  static constexpr int MAX_BARS = 512;

  float tempo = 100.0f;
  int beatsPerBar = 4;
  int sampleRate = 44100;
  // 2: the stereo mix; 1: folded to mono, for a piece played from a place in the world (a gramophone's horn).
  int channels = 2;
  float gain = 0.8f;
  int32_t seed = 1;
  bool loop = true;
  std::map<std::string, int> sectionBars;
  std::vector<std::string> form;
  std::map<std::string, MusicInstrument> instruments;
  std::vector<MusicPart> parts;
  ReverbSettings reverb;

  static void Reflect(TypeBuilder<MusicDefinition>& type);

  double SecondsPerBeat() const { return 60.0 / static_cast<double>(tempo); }
};

}  // namespace engine
