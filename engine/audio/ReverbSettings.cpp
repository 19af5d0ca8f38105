/*
 * Registers the room's fields by name, each with a value that repeats the struct's own
 * initialiser, so change both together.
 */
#include "engine/audio/ReverbSettings.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void ReverbSettings::Reflect(TypeBuilder<ReverbSettings>& type) {
  type.Field("size", &ReverbSettings::size, 0.5f)
      .Field("decay", &ReverbSettings::decay, 1.6f)
      .Field("damping", &ReverbSettings::damping, 0.4f)
      .Field("predelay", &ReverbSettings::predelay, 0.02f)
      .Field("width", &ReverbSettings::width, 1.0f);
}

}  // namespace engine
