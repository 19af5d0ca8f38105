/*
 * Places a marker over its target after each frame's updates, deriving position and size from one
 * sine wave. Awake keeps the authored scale, which every later size is a multiple of.
 */
#include "game/tutorial/TutorialMarker.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace game {

void TutorialMarker::Reflect(engine::TypeBuilder<TutorialMarker>& type) {
  type.Field("element", &TutorialMarker::element, 0)
      .Field("offset", &TutorialMarker::offset)
      .Field("bob", &TutorialMarker::bob)
      .Field("pulse", &TutorialMarker::pulse, 0.15f)
      .Field("period", &TutorialMarker::period, 1.0f);
}

void TutorialMarker::Awake() {
  // Must be read before the scale is zeroed, or every later size would be a multiple of zero.
  restScale = GetTransform().LocalScale();
  // Hidden until it has something to point at.
  GetTransform().SetLocalScale(engine::Vector3(0.0f));
}

void TutorialMarker::SetTarget(engine::RectTransform* newTarget) {
  target = newTarget;
  // Places or hides the marker at once instead of leaving it at its old spot until the next frame.
  LateUpdate();
}

void TutorialMarker::LateUpdate() {
  engine::Transform& transform = GetTransform();
  const engine::RectTransform* pointed = target.Get();
  if (!pointed || !pointed->GetSceneObject().ActiveInHierarchy()) {
    transform.SetLocalScale(engine::Vector3(0.0f));
    return;
  }
  // A period of zero or less avoids the division and holds the wave at 0.5, halfway along the
  // swing.
  const float phase = period > 0.0f ? engine::Time::UnscaledTime() / period : 0.0f;
  // Maps the sine to 0..1. With a period of 1 second and a pulse of 0.15, the size peaks at 1.15
  // times a quarter second in and is back to 1.0 at three quarters.
  const float wave = 0.5f + 0.5f * std::sin(2.0f * engine::Mathf::PI * phase);
  const engine::Vector3 centre(pointed->ScreenRect().Center(), 0.0f);
  // Canvas units to screen pixels with the canvas's own scale.
  const engine::Transform* parent = transform.Parent();
  const engine::Vector3 shift(offset + bob * wave, 0.0f);
  transform.SetPosition(centre + (parent ? parent->TransformVector(shift) : shift));
  transform.SetLocalScale(restScale * (1.0f + pulse * wave));
}

}  // namespace game
