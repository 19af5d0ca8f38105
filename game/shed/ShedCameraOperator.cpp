/*
 * Turns the first finger's drag into a turning speed and applies that speed to the rig's local
 * rotation. Update only adds to the speed, while FixedUpdate damps it, turns the rig and limits
 * the pitch, so motion continues after the finger lifts. Start, Update and FixedUpdate do nothing
 * unless InitInstance succeeded in Awake.
 */
#include "game/shed/ShedCameraOperator.h"

#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/GameManager.h"
#include "game/shed/ShedInputManager.h"

namespace game {

void ShedCameraOperator::Reflect(engine::TypeBuilder<ShedCameraOperator>& type) {
  type.Field("flashlight", &ShedCameraOperator::flashlight)
      .Field("velocityX", &ShedCameraOperator::velocityX, 0.0f)
      .Field("velocityY", &ShedCameraOperator::velocityY, 0.0f);
}

void ShedCameraOperator::Awake() { registered = InitInstance(false); }

void ShedCameraOperator::Start() {
  if (!registered) return;
  if (engine::SceneObject* light = flashlight.Get()) light->SetActive(false);
  FaceBuildPlanOnEntry();
}

void ShedCameraOperator::FaceBuildPlanOnEntry() {
  GameManager* manager = GameManager::Instance();
  if (!manager || !manager->LookAtBuildPlanWhenEnteringWorkshop) return;
  GetTransform().SetLocalEulerAngles(engine::Vector3(BUILD_PLAN_PITCH, BUILD_PLAN_YAW, 0.0f));
  // The request is used up here, so a later entry keeps its authored view unless the flag is set
  // again.
  manager->LookAtBuildPlanWhenEnteringWorkshop = false;
}

float ShedCameraOperator::ZoomMultiplier() const {
  const ShedInputManager* input = ShedInputManager::Instance();
  const float zoom = input ? input->currentZoom : 0.0f;
  // An eased zoom of 0.5 leaves about 0.67 of the drag sensitivity.
  return 1.0f - ZOOM_SENSITIVITY_DROP * ShedInputManager::EasedZoom(zoom);
}

bool ShedCameraOperator::IsPointerOverUIObject() {
  const engine::EventSystem* events = engine::EventSystem::Current();
  if (!events) return false;
  for (const engine::UiRaycastResult& result : events->RaycastAll(ShedInputManager::PointerPosition()))
    if (result.object && !result.object->CompareTag(IGNORE_UI_RAYCAST_TAG)) return true;
  return false;
}

void ShedCameraOperator::Update() {
  if (!registered || engine::Input::TouchCount() < 1) return;
  const engine::Touch& touch = engine::Input::GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      // Decided only when the touch begins: a drag that starts on the interface stays ignored
      // after sliding off it, and one that starts in the room keeps turning the view across it.
      if (IsPointerOverUIObject()) clickedOnUI = true;
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled: clickedOnUI = false; break;
    case engine::TouchPhase::Moved:
      if (!clickedOnUI) {
        const float sensitivity = ZoomMultiplier() * DRAG_SENSITIVITY;
        velocityX += sensitivity * touch.deltaPosition.x;
        velocityY += sensitivity * touch.deltaPosition.y;
      }
      break;
    case engine::TouchPhase::Stationary: break;
  }
}

void ShedCameraOperator::FixedUpdate() {
  if (!registered) return;
  // Damping comes before the turn. A 100 pixel drag at no zoom adds 2.5, of which the next step
  // turns 2.1 degrees, and the whole coast adds up to about 13.
  velocityX += (0.0f - velocityX) * DAMPING;
  velocityY += (0.0f - velocityY) * DAMPING;
  engine::Transform& transform = GetTransform();
  const engine::Vector3 euler = transform.LocalEulerAngles();
  float pitch = euler.x + velocityY;
  // Upward tilt is stored as angles just below 360, so 180 separates down from up. 85 + 6 = 91 is
  // held at 88, and 275 - 6 = 269 at 272.
  if (pitch < 180.0f && pitch >= MAX_PITCH_DOWN) pitch = MAX_PITCH_DOWN;
  if (pitch > 180.0f && pitch < MAX_PITCH_UP) pitch = MAX_PITCH_UP;
  const float yaw = euler.y - velocityX;
  transform.SetLocalEulerAngles(engine::Vector3(pitch, yaw, 0.0f));
}

}  // namespace game
