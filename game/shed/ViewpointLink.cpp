/*
 * Flies the main camera by one shared factor: SetViewpointActive picks the end, FixedUpdate moves
 * the factor toward it, and Update turns it into a pose. Both end poses are read anew each time,
 * so a moving operator or viewpoint is followed, and a change of mind in mid-flight runs back from
 * the current factor.
 */
#include "game/shed/ViewpointLink.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Rotation.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/core/FunctionLibrary.h"
#include "game/shed/Interactable.h"
#include "game/shed/ShedCameraOperator.h"

namespace game {

void ViewpointLink::Reflect(engine::TypeBuilder<ViewpointLink>& type) {
  type.Field("viewPoint", &ViewpointLink::viewPoint);
}

void ViewpointLink::Awake() {
  _camera = engine::Camera::Main();
  if (!_camera) {
    engine::Log::Warning(GetSceneObject().Path() + ": ViewpointLink finds no main camera");
    return;
  }
  _shedCameraOperator = _camera->GetSceneObject().GetComponentInParent<ShedCameraOperator>();
  if (!_shedCameraOperator)
    engine::Log::Warning(GetSceneObject().Path() + ": ViewpointLink finds no ShedCameraOperator on the main camera");
}

void ViewpointLink::SetViewpointActive(bool value) {
  viewpointActive = value;
  // The operator and the labels are switched at once, not when the flight ends; either may be
  // missing, and the flight's direction is set all the same.
  if (ShedCameraOperator* cameraOperator = _shedCameraOperator.Get()) cameraOperator->SetEnabled(!value);
  if (Interactable* interactable = GetComponent<Interactable>()) interactable->ShowTexts(!value);
}

void ViewpointLink::FixedUpdate() {
  factor = FunctionLibrary::ClampedLinearMovement(factor, viewpointActive ? 1.0f : 0.0f, FLIGHT_SPEED);
}

void ViewpointLink::Update() {
  // At 0 the camera's pose is not written at all, which leaves it to the operator.
  if (factor <= 0.0f) return;
  const ShedCameraOperator* cameraOperator = _shedCameraOperator.Get();
  const engine::SceneObject* target = viewPoint.Get();
  if (!_camera || !cameraOperator || !target) return;
  const engine::Transform& from = cameraOperator->GetTransform();
  const engine::Transform& to = target->GetTransform();
  const float p = engine::Mathf::Clamp01(FunctionLibrary::EaseCurveMapping(factor, POSITION_EASE_POWER));
  // Both blends share the factor but not the power; the clamp keeps each between the two poses.
  const float r = engine::Mathf::Clamp01(FunctionLibrary::EaseCurveMapping(factor, ROTATION_EASE_POWER));
  engine::Transform& camera = _camera->GetSceneObject().GetTransform();
  camera.SetPosition(from.Position() + (to.Position() - from.Position()) * p);
  camera.SetRotation(engine::Rotation::Slerp(from.Rotation(), to.Rotation(), r));
}

}  // namespace game
