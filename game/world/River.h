#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// A river bed across the whole slope. On a prop definition it is a marker whose local x scale × 0.01 is the
// bed's half-width; on a spawned prop it holds the bed's world x extent, which the terrain carves.
class River : public engine::Component {
 public:
  static constexpr float SCALE_TO_HALF_WIDTH = 0.01f;

  float xMin = 0.0f;
  float xMax = 0.0f;

  static void Reflect(engine::TypeBuilder<River>& type);

  // The extent around this object's world x, halfWidths.x to each side.
  void Init(const engine::Vector3& halfWidths);
  // Strictly inside in x; the bed runs across every z.
  bool Contains(float x, float z) const;
};

}  // namespace game
