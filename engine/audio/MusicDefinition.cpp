/*
 * Registers the fields of a score's top-level record with the reflection system, under the names
 * Compose uses in its error paths.
 */
#include "engine/audio/MusicDefinition.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void MusicDefinition::Reflect(TypeBuilder<MusicDefinition>& type) {
  using D = MusicDefinition;
  // These defaults repeat the member initialisers in the header; change both together.
  type.Field("tempo", &D::tempo, 100.0f)
      .Field("beatsPerBar", &D::beatsPerBar, 4)
      .Field("sampleRate", &D::sampleRate, 44100)
      .Field("channels", &D::channels, 2)
      .Field("gain", &D::gain, 0.8f)
      .Field("seed", &D::seed, 1)
      .Field("loop", &D::loop, true)
      .Field("sectionBars", &D::sectionBars)
      .Field("form", &D::form)
      .Field("instruments", &D::instruments)
      .Field("parts", &D::parts)
      .Field("reverb", &D::reverb);
}

}  // namespace engine
