/*
 * Registers a part's fields with the reflection system; the two numeric defaults repeat the
 * header's initialisers and should change with them.
 */
#include "engine/audio/MusicPart.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void MusicPart::Reflect(TypeBuilder<MusicPart>& type) {
  type.Field("instrument", &MusicPart::instrument)
      .Field("sections", &MusicPart::sections)
      .Field("arpeggio", &MusicPart::arpeggio)
      .Field("arpeggioStep", &MusicPart::arpeggioStep, 0.5f)
      .Field("gain", &MusicPart::gain, 1.0f);
}

}  // namespace engine
