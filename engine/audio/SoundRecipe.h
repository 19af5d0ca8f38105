#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDefinition.h"

namespace engine {

// A sound effect authored as a recipe, a file {"sound": {"duration": 2, "loop": true, "layers": [...]}}. The
// file is checked when it loads; the samples are synthesised afterwards (ClipSynthesis, on the workers), so
// checking content stays quick. The clip is mono, so it can be placed in the world.
class SoundRecipe : public AudioClip, public SoundDefinition {
 public:
  static void Reflect(TypeBuilder<SoundRecipe>& type);
  void OnLoaded(LoadReport& report) override;
  // Renders the samples here and now.
  void Synthesise();
};

}  // namespace engine
