/*
 * Gives the shed's objects their label fade and their interaction mode. Awake ties the screen to
 * this object, Interact enters the mode, and ExitInteractionMode undoes it. The "using" state
 * lives in ShedInputManager and is shared by the objects, so while one is in use a tap on another
 * enters nothing. Subclasses reuse the parts by calling the base methods from their overrides.
 */
#include "game/shed/Interactable.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/FunctionLibrary.h"
#include "game/shed/ShedCameraOperator.h"
#include "game/shed/ShedInputManager.h"
#include "game/shed/ViewpointLink.h"
#include "game/ui/common/MenuCanvas.h"

namespace game {
namespace {

engine::Routine RestoreColliderNextFrame(engine::Ref<engine::Collider> collider) {
  co_await engine::NextFrame();
  // The collider may have been destroyed during the wait, so the reference is resolved only now.
  if (engine::Collider* live = collider.Get()) live->SetEnabled(true);
}

void SetAlpha(engine::Text& text, float alpha) {
  engine::Color color = text.GetColor();
  color.a = alpha;
  text.SetColor(color);
}

}  // namespace

void Interactable::Reflect(engine::TypeBuilder<Interactable>& type) {
  type.Field("textObject", &Interactable::textObject)
      .Field("subtitleObject", &Interactable::subtitleObject)
      .Field("canvas", &Interactable::canvas);
}

void Interactable::Awake() {
  _camera = engine::Camera::Main();
  viewpointLink = GetComponent<ViewpointLink>();
  // Gives the screen its way back to the object that opens it.
  if (MenuCanvas* screen = canvas.Get()) screen->interactable = this;
}

void Interactable::Start() {
  if (MenuCanvas* screen = canvas.Get()) screen->SetInteractable(false);
}

void Interactable::Update() {
  engine::Text* label = textObject.Get();
  if (!label) return;
  // The main camera may not have existed at Awake, so the search is repeated until one is found.
  if (!_camera) _camera = engine::Camera::Main();
  if (!_camera) return;
  const engine::Transform& view = _camera->GetSceneObject().GetTransform();
  engine::Vector3 direction = GetTransform().Position() - view.Position();
  const float length = glm::length(direction);
  // With the camera at the object's own position there is no direction; the zero vector makes
  // facing 0, which hides the labels and avoids a division by zero.
  direction = length > 0.00001f ? direction / length : engine::Vector3(0.0f);
  const float facing = glm::dot(direction, view.Forward());
  // facing is the cosine of the angle off the camera's axis: 0.9 or less gives alpha 0, 0.95 gives
  // 0.4 and 1 gives 0.8.
  const float alpha = LABEL_MAX_ALPHA * engine::Mathf::Clamp01((facing - LABEL_MIN_FACING) / LABEL_FACING_RANGE);
  SetAlpha(*label, alpha);
  if (engine::Text* subtitle = subtitleObject.Get()) SetAlpha(*subtitle, alpha);
}

void Interactable::ShowTexts(bool state) {
  if (engine::Text* label = textObject.Get()) label->GetSceneObject().SetActive(state);
}

void Interactable::Interact() {
  const ShedInputManager* input = ShedInputManager::Instance();
  if (!input) {
    engine::Log::Warning(GetSceneObject().Path() + ": no ShedInputManager in the scene; the tap uses nothing");
    return;
  }
  if (!input->IsUsingInteractable()) EnterInteractionMode();
}

void Interactable::EnterInteractionMode() {
  if (MenuCanvas* screen = canvas.Get()) {
    screen->Display();
    screen->SetInteractable(true);
  }
  if (ViewpointLink* link = viewpointLink.Get()) link->SetViewpointActive(true);
  // While the object is in use, rays and taps must not hit it again; DelayedColliderRestore brings
  // the collider back.
  SetColliderEnabled(false);
  if (ShedInputManager* input = ShedInputManager::Instance()) {
    input->ForceFlashlightOff();
    input->SetIsUsingInteractable(true);
    // Holds until ExitInteractionMode allows the flashlight again.
    input->SetFlashlightAllowed(false);
  }
}

void Interactable::ExitInteractionMode() {
  if (MenuCanvas* screen = canvas.Get()) {
    screen->Hide();
    screen->SetInteractable(false);
  }
  ViewpointLink* link = viewpointLink.Get();
  if (link) link->SetViewpointActive(false);
  // The collider stays off for the rest of this frame, so a tap that closes the screen cannot also
  // hit the object behind it and open it again.
  DelayedColliderRestore();
  // Only a completed flight has factor 1; leaving midway skips the turn.
  if (link && link->Factor() == 1.0f) MakeCameraOperatorLookAtThisInteractable();
  if (ShedInputManager* input = ShedInputManager::Instance()) {
    input->SetIsUsingInteractable(false);
    input->SetFlashlightAllowed(true);
  }
}

void Interactable::SetColliderEnabled(bool value) {
  if (engine::Collider* collider = GetComponent<engine::Collider>()) collider->SetEnabled(value);
}

void Interactable::DelayedColliderRestore() {
  engine::Collider* collider = GetComponent<engine::Collider>();
  if (!collider) return;
  // On an inactive object the collider comes back at once, with no routine started.
  if (!GetSceneObject().ActiveInHierarchy()) {
    collider->SetEnabled(true);
    return;
  }
  StartRoutine(RestoreColliderNextFrame(collider));
}

void Interactable::MakeCameraOperatorLookAtThisInteractable() {
  ShedCameraOperator* cameraOperator = ShedCameraOperator::Instance();
  if (!cameraOperator) {
    engine::Log::Warning(GetSceneObject().Path() + ": no ShedCameraOperator to turn towards the object");
    return;
  }
  engine::Transform& rig = cameraOperator->GetTransform();
  const engine::Vector3 own = GetTransform().Position();
  // Aiming at the rig's own height leaves only a turn about the vertical axis: a rig at height 2
  // looks at height 2 even if the object lies at 0.5.
  rig.LookAt(engine::Vector3(own.x, rig.Position().y, own.z));
}

bool Interactable::HasScreenAndViewpoint() const {
  if (canvas && viewpointLink) return true;
  engine::Log::Message(GetSceneObject().Path() + ": " + TypeName() +
                       " has no screen or viewpoint yet; the tap opens nothing");
  return false;
}

void Interactable::FadeScreen(float x) {
  // Clamped first, so the curve receives only values from 0 to 1 and callers may pass any ramp.
  if (MenuCanvas* screen = canvas.Get())
    screen->SetAlpha(FunctionLibrary::EaseOutCurveMapping(engine::Mathf::Clamp01(x)));
}

}  // namespace game
