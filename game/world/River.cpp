/*
 * Stores a river bed as a range of world x and tests points against it.
 */
#include "game/world/River.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void River::Reflect(engine::TypeBuilder<River>& type) {
  type.Field("xMin", &River::xMin, 0.0f).Field("xMax", &River::xMax, 0.0f);
}

// At x = 600 a half-width of 20 gives 580 to 620. Moving the object later does not shift the
// range.
void River::Init(const engine::Vector3& halfWidths) {
  const float x = GetTransform().Position().x;
  xMin = x - halfWidths.x;
  xMax = x + halfWidths.x;
}

bool River::Contains(float x, float z) const {
  (void)z;
  return xMin < x && x < xMax;
}

}  // namespace game
