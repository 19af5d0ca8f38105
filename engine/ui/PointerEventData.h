#pragma once
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Camera;

// What the event system knows about one pointer (a finger, or the mouse while its button is held) when it
// raises an event. Positions are screen pixels, y up.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0.0f};
  Vector2 delta{0.0f};  // since the previous frame
  Vector2 pressPosition{0.0f};
  // The topmost interface object under the pointer now (null over the 3D world).
  Ref<SceneObject> pointerCurrentRaycast;
  // What received the press (its down or, lacking one, its click handler), and what the pointer first hit.
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> rawPointerPress;
  // What receives the drag events.
  Ref<SceneObject> pointerDrag;
  Ref<SceneObject> pointerEnter;
  bool dragging = false;
  // False once a drag began: a drag never ends in a click.
  bool eligibleForClick = false;
  // The interface draws straight onto the screen, so no camera is involved in a press.
  Camera* pressEventCamera = nullptr;
  // Set by a handler to say it used the event (the event system does not need it).
  bool used = false;
};

}  // namespace engine
