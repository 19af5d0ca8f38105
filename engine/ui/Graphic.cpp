/*
 * Supplies the default hit tests, which pass the question to the RectTransform on the same object
 * and report a miss when there is none. Neither test reads raycastTarget, so a graphic that is not
 * a target can still return true here.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
  type.Field("color", &Graphic::color, Color(1.0f)).Field("raycastTarget", &Graphic::raycastTarget, true);
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::HitTest(const Vector2& screenPoint) const {
  const RectTransform* rect = GetRectTransform();
  return rect && rect->ContainsScreenPoint(screenPoint);
}

bool Graphic::HitTestRay(const Vector3& origin, const Vector3& direction, float& distance) const {
  const RectTransform* rect = GetRectTransform();
  return rect && rect->RaycastRectangle(origin, direction, distance);
}

}  // namespace engine
