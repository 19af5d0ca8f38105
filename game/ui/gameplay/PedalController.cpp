/*
 * Turns a drag of the pedal icon into a switch to the propeller and keeps the icons in step with
 * the bicycle. Update arms the drag while the bicycle is in the air, the drag handlers move the
 * icon along a line from home to the destination, and reaching the end presses the propulsion
 * input once. The flags canDrag, propellerActivated and dragging tie the two sides together, while
 * defaultPos is the home that both the drag and the reset rely on. The bicycle's reset event
 * returns everything to the unarmed state.
 */
#include "game/ui/gameplay/PedalController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/progress/BicycleRecords.h"

namespace game {

void PedalController::Reflect(engine::TypeBuilder<PedalController>& type) {
  type.Field("propellerIcon", &PedalController::propellerIcon)
      .Field("propellerDotCircleIcon", &PedalController::propellerDotCircleIcon)
      .Field("dotCircleRT", &PedalController::dotCircleRT)
      .Field("pedalDestRT", &PedalController::pedalDestRT)
      .Field("canDrag", &PedalController::canDrag, false)
      .Field("propellerActivated", &PedalController::propellerActivated, false)
      .Field("draggingPlane", &PedalController::draggingPlane)
      .Field("pedalRT", &PedalController::pedalRT)
      .Field("dragStartPos", &PedalController::dragStartPos)
      .Field("defaultPos", &PedalController::defaultPos)
      .Field("propellerDefaultColor", &PedalController::propellerDefaultColor, engine::Color(1.0f))
      .Field("zeroAlphaColor", &PedalController::zeroAlphaColor, engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
}

void PedalController::Start() {
  defaultPos = GetTransform().Position();
  pedalRT = GetComponent<engine::RectTransform>();
  // Taken from the icon as authored, before anything here tints it, so a reset can restore that
  // look. It replaces the reflected value whenever the icon is linked.
  if (const engine::Image* icon = propellerIcon.Get()) propellerDefaultColor = icon->GetColor();
  SetGuideVisible(false);
  if (Bicycle* bike = Bicycle::Instance()) {
    subscribedBike = bike;
    resetToken = bike->onBikeReset.Subscribe([this] { OnBicycleReset(); });
  }
}

void PedalController::OnDestroy() {
  if (Bicycle* bike = subscribedBike.Get()) bike->onBikeReset.Unsubscribe(resetToken);
  subscribedBike.Reset();
}

void PedalController::Update() {
  // Resting at home the icon is where the layout put it: a resized screen moves its home too.
  if (!dragging && !propellerActivated) defaultPos = GetTransform().Position();
  Bicycle* bike = Bicycle::Instance();
  const BicycleRecords* records = bike ? bike->Records() : nullptr;
  // Nothing is armed and the circle does not turn until the level time has passed START_DELAY, nor
  // without a bicycle and its records.
  if (!bike || !records || records->LevelTime() <= START_DELAY) return;
  // Placed before the next return so that the circle's rotation is still updated after the switch.
  RotateDotCircle();
  if (propellerActivated) return;
  // Worked out anew each frame, so touching down during a drag stops the icon from following the
  // finger.
  canDrag = bike->IsInAir();
  SetPropellerColor(canDrag ? engine::Color(1.0f) : propellerDefaultColor);
  // This has to come before the propulsion check: ActivatePropeller hides the guide and recolours
  // the icon, and must have the last word in the frame.
  SetGuideVisible(canDrag);
  // Switched by another path (the keyboard, an autopilot): the icon follows.
  if (bike->PropulsionMode() == Enums::PropulsionMode::Propeller) ActivatePropeller();
}

void PedalController::RotateDotCircle() {
  const Bicycle* bike = Bicycle::Instance();
  const BicycleControls* input = bike ? bike->Controls() : nullptr;
  engine::RectTransform* circle = dotCircleRT.Get();
  if (!circle || !input || !input->GoForward()) return;
  // Scaled by the frame time: at -30 degrees per second a frame of 0.02 s turns the circle by -0.6
  // degrees.
  circle->GetTransform().Rotate(engine::Vector3(0.0f, 0.0f, DOT_CIRCLE_SPEED * engine::Time::DeltaTime()));
}

engine::RectTransform* PedalController::RectUnderPointer(const engine::PointerEventData& eventData) {
  const engine::SceneObject* object = eventData.pointerCurrentRaycast.Get();
  return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

void PedalController::OnBeginDrag(engine::PointerEventData& eventData) {
  dragging = true;
  draggingPlane = RectUnderPointer(eventData);
  // The start point is recorded even while canDrag is false, so a drag begun on the ground is
  // measured from its true start once the bicycle takes off.
  if (const engine::RectTransform* plane = draggingPlane.Get()) {
    engine::Vector3 projected;
    if (plane->ScreenPointToWorldPointInRectangle(eventData.position, projected)) dragStartPos = projected;
  }
  SetDraggedPosition(eventData);
}

void PedalController::OnDrag(engine::PointerEventData& eventData) { SetDraggedPosition(eventData); }

void PedalController::OnEndDrag(engine::PointerEventData& eventData) {
  (void)eventData;
  dragging = false;
  // An unfinished drag borrows the reset to go home. The icon must be moved in this same call:
  // with dragging now false, the next Update takes the current position as the new home.
  if (!propellerActivated) OnBicycleReset();
}

void PedalController::SetDraggedPosition(engine::PointerEventData& eventData) {
  if (!canDrag || propellerActivated) return;
  // If the drag began over nothing usable, the rectangle under the pointer now is tried instead;
  // once found, it is kept for the rest of the drag.
  if (!draggingPlane) draggingPlane = RectUnderPointer(eventData);
  const engine::RectTransform* plane = draggingPlane.Get();
  const engine::RectTransform* destination = pedalDestRT.Get();
  engine::Vector3 projected;
  if (!plane || !destination || !plane->ScreenPointToWorldPointInRectangle(eventData.position, projected)) return;

  const engine::Vector3 destinationPos = destination->GetTransform().Position();
  // Only the travel since the start of the drag is added to home, so the icon does not jump to the
  // finger. With home at 100 and a start at 120, a finger at 170 gives y = 150.
  const float y = defaultPos.y + (projected.y - dragStartPos.y);
  if (y >= destinationPos.y) {
    Bicycle* bike = Bicycle::Instance();
    // Pressed only on this path. ActivatePropeller then sets propellerActivated, which makes later
    // events of the same drag return early, so the toggle is not pressed a second time.
    if (BicycleControls* input = bike ? bike->Controls() : nullptr) input->TogglePropulsionPressed();
    ActivatePropeller();
    return;
  }
  const float span = destinationPos.y - defaultPos.y;
  // A destination at or below home is reached by any upward drag, above; nothing to interpolate here.
  const float t = span > 0.0f ? std::clamp((y - defaultPos.y) / span, 0.0f, 1.0f) : 0.0f;
  // The share of the height is applied to the whole vector, so the icon stays on the straight line
  // even if the destination is off to one side. With home at y = 100 and the destination at 300, y
  // = 150 gives t = 0.25, a quarter of the way. Dragging below home is clamped to t = 0.
  SetPedalIconPos(defaultPos + (destinationPos - defaultPos) * t);
}

void PedalController::SetPedalIconPos(const engine::Vector3& newPos) { GetTransform().SetPosition(newPos); }

// Changes only the display and the flags, never the bicycle's propulsion, so Update can call it
// when the switch has already happened elsewhere.
void PedalController::ActivatePropeller() {
  engine::Device::Vibrate();
  if (const engine::RectTransform* destination = pedalDestRT.Get()) {
    SetPedalIconPos(destination->GetTransform().Position());
  }
  SetPropellerColor(zeroAlphaColor);
  SetGuideVisible(false);
  canDrag = false;
  propellerActivated = true;
}

void PedalController::OnBicycleReset() {
  SetGuideVisible(false);
  SetPropellerColor(propellerDefaultColor);
  // The icon goes home before propellerActivated is cleared below; Update then resumes reading
  // home from the icon's position and finds the right place.
  SetPedalIconPos(defaultPos);
  canDrag = false;
  propellerActivated = false;
}

void PedalController::SetGuideVisible(bool visible) {
  if (engine::SceneObject* guide = propellerDotCircleIcon.Get()) guide->SetActive(visible);
}

void PedalController::SetPropellerColor(const engine::Color& color) {
  if (engine::Image* icon = propellerIcon.Get()) icon->SetColor(color);
}

}  // namespace game
