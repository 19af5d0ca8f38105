#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// One line of a score, played by one instrument: its notes per section of the form (see NoteSequence for the
// notation). A section the part leaves out is silent for it. With an arpeggio, each chord (or note) is played
// as a run of arpeggioStep-beat notes picking its tones by index, lowest first; an index past the chord's top
// repeats the chord an octave up.
struct MusicPart {
  std::string instrument;
  std::map<std::string, std::string> sections;
  std::vector<int> arpeggio;
  float arpeggioStep = 0.5f;
  float gain = 1.0f;

  static void Reflect(TypeBuilder<MusicPart>& type);
};

}  // namespace engine
