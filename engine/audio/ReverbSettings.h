#pragma once
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// A light room: how big it sounds (0 to 1), the seconds its tail takes to fall by 60 dB, how much the walls
// dull the highs (0 to 1), the wait before it answers, and how wide its tail spreads (0 mono, 1 full).
struct ReverbSettings {
  float size = 0.5f;
  float decay = 1.6f;
  float damping = 0.4f;
  float predelay = 0.02f;
  float width = 1.0f;

  static void Reflect(TypeBuilder<ReverbSettings>& type);
};

}  // namespace engine
