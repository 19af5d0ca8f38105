/*
 * Raises the viewpoint once at start, in proportion to how far the screen falls short of the wide
 * aspect.
 */
#include "game/shed/BikeBuildViewpointLink.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"

namespace game {

void BikeBuildViewpointLink::Reflect(engine::TypeBuilder<BikeBuildViewpointLink>& type) { type.Base<ViewpointLink>(); }

void BikeBuildViewpointLink::Start() {
  const float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
  engine::SceneObject* target = viewPoint.Get();
  if (aspect >= WIDE_ASPECT || !target) return;
  engine::Transform& transform = target->GetTransform();
  engine::Vector3 position = transform.LocalPosition();
  // On a 4:3 screen the rise is (1.7778 - 1.3333) / 3, about 0.15.
  position.y += (WIDE_ASPECT - aspect) / RISE_DIVISOR;
  transform.SetLocalPosition(position);
}

}  // namespace game
