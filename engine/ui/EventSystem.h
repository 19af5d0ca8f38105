#pragma once
#include <map>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/platform/InputTypes.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;
class SceneObject;

// One hit of a screen point on the interface.
struct UiRaycastResult {
  Graphic* graphic = nullptr;
  SceneObject* object = nullptr;
  int canvasOrder = 0;  // the canvas's place in drawing order (higher: nearer the viewer)
};

// Turns the frame's touches (the mouse included) into pointer events on interface objects: down, up, click,
// enter, exit and begin drag / drag / end drag, each finger tracked by its id. A point hits the topmost
// graphic under it, canvases in reverse drawing order and their graphics from the last drawn down, skipping
// graphics that are not raycast targets and those under a canvas group that does not block raycasts. Game
// code asks IsPointerOverUi so that a touch on the interface does not also act on the 3D world.
//
// World-space canvases are hit after every screen canvas, through the main camera (on a layer it draws),
// nearest first. The scene's own objects do not hide them from the ray; elements that should never take a
// pointer (labels over the things a player taps) turn raycastTarget off.
//
// The layout the hits are tested against is the one of the frame's input stage (UiSystem lays every canvas
// out just before Process).
class EventSystem {
 public:
  // Pixels a pointer must move from its press before a drag begins (and a click is off).
  static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f;

  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The live event system (the newest of those that exist), or null.
  static EventSystem* Current();

  // One frame of input: every touch as Input reports it. Touches that vanish without ending are canceled.
  void Process(const std::vector<Touch>& touches);

  // Every hit at the point, topmost first, and the topmost alone (null: the point is over the 3D world).
  std::vector<UiRaycastResult> RaycastAll(const Vector2& screenPoint) const;
  SceneObject* Raycast(const Vector2& screenPoint) const;

  // Whether this frame's touch with that id is over an interface element (a touch that ended this frame
  // still answers, so the release of a tap on a button is recognised too).
  bool IsPointerOverUi(int pointerId) const;
  // Whether any current touch is.
  bool IsPointerOverUi() const;
  // Whether the touch was over the interface when it began: drags that start on a button stay the button's.
  bool PressStartedOverUi(int pointerId) const;
  // The state of a pointer this frame, or null when no touch has that id.
  const PointerEventData* Pointer(int pointerId) const;

  float dragThreshold = DEFAULT_DRAG_THRESHOLD;

 private:
  struct PointerState {
    PointerEventData data;
    bool pressOverUi = false;
    bool ended = false;
  };
  void Press(PointerState& state);
  void Move(PointerState& state);
  void Release(PointerState& state, bool canceled);
  void EnterExit(PointerState& state, SceneObject* newTarget);

  std::map<int, PointerState> pointers;
  EventSystem* previous = nullptr;
};

}  // namespace engine
