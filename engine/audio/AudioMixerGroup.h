#pragma once
#include <string>

#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// One bus of a mixer: its sources' sound is scaled by its volume and by its parent's, up to the root.
struct AudioMixerGroup {
  std::string name;
  // Empty for a root; otherwise a group listed earlier in the mixer.
  std::string parent;
  // Decibels: 0 leaves the sound as it is, −80 or less silences it.
  float volume = 0.0f;
  // Game sounds stop while the game's time scale is 0; interface sounds and music go on.
  bool pausedByTimeScale = true;

  static void Reflect(TypeBuilder<AudioMixerGroup>& type);
};

}  // namespace engine
