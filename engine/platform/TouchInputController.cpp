#include "engine/platform/TouchInputController.h"

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
constexpr float MILLIMETRES_PER_INCH = 25.4f;
}  // namespace

void TouchInputController::Reflect(TypeBuilder<TouchInputController>& type) {
  const GestureSettings defaults;
  type.Field("tapMaxSeconds", &TouchInputController::tapMaxSeconds, defaults.tapMaxSeconds)
      .Field("tapMaxDistanceMm", &TouchInputController::tapMaxDistanceMm, defaults.tapMaxDistanceMm)
      .Field("doubleTapSeconds", &TouchInputController::doubleTapSeconds, defaults.doubleTapSeconds)
      .Field("doubleTapMaxDistanceMm", &TouchInputController::doubleTapMaxDistanceMm, defaults.doubleTapMaxDistanceMm)
      .Field("longTapSeconds", &TouchInputController::longTapSeconds, defaults.longTapSeconds)
      .Field("wheelZoomPerNotch", &TouchInputController::wheelZoomPerNotch, defaults.wheelZoomPerNotch);
}

GestureSettings TouchInputController::CurrentSettings() const {
  GestureSettings settings;
  settings.tapMaxSeconds = tapMaxSeconds;
  settings.tapMaxDistanceMm = tapMaxDistanceMm;
  settings.doubleTapSeconds = doubleTapSeconds;
  settings.doubleTapMaxDistanceMm = doubleTapMaxDistanceMm;
  settings.longTapSeconds = longTapSeconds;
  settings.wheelZoomPerNotch = wheelZoomPerNotch;
  return settings;
}

void TouchInputController::Update() {
  // Fields may change between frames (content, tuning), and the window may move to a denser display.
  recognizer.Configure(CurrentSettings(), Device::ScreenDpi() / MILLIMETRES_PER_INCH);
  const GestureFrame& frame = recognizer.Update(Input::Touches(), Input::ScrollDelta(), Time::UnscaledDeltaTime());
  // Copied: a handler may disable this controller, which resets the recognizer.
  const GestureFrame events = frame;
  for (const TapEvent& tap : events.taps) onClick.Invoke(Vector3(tap.position, 0.0f), tap.isDoubleTap, tap.isLongTap);
  if (events.drag != Vector2(0.0f)) onDrag.Invoke(events.drag);
  if (events.zoom != 0.0f) onPinch.Invoke(events.zoom);
}

void TouchInputController::OnDisable() {
  // Fingers held while disabled are not taps when it comes back.
  recognizer.Reset();
}

}  // namespace engine
