#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/platform/GestureRecognizer.h"

namespace engine {

template <class T>
class TypeBuilder;

// The touch-camera kit's controller: put one in a scene and subscribe to its gestures. Each frame, before the
// game's behaviours, it reads the touches (the mouse's left button included) and the mouse wheel and raises
// onClick for taps, double taps and long taps, onDrag for a lone finger moving, onPinch for two fingers
// spreading or closing (and the wheel). Times are real seconds, so a paused game still takes taps; distances
// are millimetres on the screen, converted with the display's density (Device::ScreenDpi).
class TouchInputController : public Behaviour {
 public:
  std::string TypeName() const override { return "TouchInputController"; }
  int ExecutionOrder() const override { return -1000; }

  // The thresholds of GestureSettings, authorable per scene.
  float tapMaxSeconds = GestureSettings{}.tapMaxSeconds;
  float tapMaxDistanceMm = GestureSettings{}.tapMaxDistanceMm;
  float doubleTapSeconds = GestureSettings{}.doubleTapSeconds;
  float doubleTapMaxDistanceMm = GestureSettings{}.doubleTapMaxDistanceMm;
  float longTapSeconds = GestureSettings{}.longTapSeconds;
  float wheelZoomPerNotch = GestureSettings{}.wheelZoomPerNotch;

  static void Reflect(TypeBuilder<TouchInputController>& type);

  // Screen position in drawable pixels as (x, y, 0) with the origin bottom left, isDoubleClick, isLongTap.
  Event<Vector3, bool, bool> onClick;
  // Pixels the dragging finger moved this frame.
  Event<Vector2> onDrag;
  // Zoom change this frame: the relative change of the fingers' spread plus the wheel; positive zooms in.
  Event<float> onPinch;

  Gesture CurrentGesture() const { return recognizer.Current(); }
  bool IsDragging() const { return recognizer.Current() == Gesture::Drag; }
  bool IsPinching() const { return recognizer.Current() == Gesture::Pinch; }
  int FingersDown() const { return recognizer.FingersDown(); }
  // This frame's drag and zoom (zero when none), for code that polls instead of subscribing.
  Vector2 DragDelta() const { return recognizer.LastFrame().drag; }
  float PinchDelta() const { return recognizer.LastFrame().zoom; }

  void Update() override;
  void OnDisable() override;

 private:
  GestureSettings CurrentSettings() const;

  GestureRecognizer recognizer;
};

}  // namespace engine
