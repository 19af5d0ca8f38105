/*
 * Copies the pose of the live follow camera onto this object and its field of view onto the Camera
 * found beside it.
 */
#include "game/camera/CameraDriver.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/camera/FollowCamera.h"

namespace game {

void CameraDriver::Reflect(engine::TypeBuilder<CameraDriver>& type) { (void)type; }

void CameraDriver::Awake() { camera = GetSceneObject().GetComponent<engine::Camera>(); }

void CameraDriver::LateUpdate() { Apply(); }

void CameraDriver::Apply() {
  const FollowCamera* live = FollowCamera::Live();
  if (!live) return;
  const engine::Transform& from = live->GetTransform();
  GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
  // The view is worked out from the current aspect at each call, so a change of screen shape is
  // picked up.
  if (engine::Camera* target = camera.Get(); target && live->fieldOfView > 0.0f)
    target->fieldOfView = live->FieldOfViewFor(target->Aspect());
}

}  // namespace game
