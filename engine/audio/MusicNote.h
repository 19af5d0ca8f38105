#pragma once
#include <string>

namespace engine {

// One note of a composed piece, in seconds from its start.
struct MusicNote {
  double start = 0.0;
  // How long it is held (its release rings on after).
  double gate = 0.0;
  // MIDI note number, transposition applied; −1 for a kit sound.
  int pitch = -1;
  std::string drum;
  float velocity = 0.8f;
  // Index into the score's parts.
  int part = 0;
};

}  // namespace engine
