/*
 * Turns taps into uses of the room's objects and flashlight toggles, and drives the camera's field
 * of view from a zoom value. Awake connects HandleClick and HandlePinch to the scene's touch
 * controller, and OnDestroy disconnects them. Update chooses a zoom target from the fingers, the
 * light and the wheel request; FixedUpdate moves currentZoom towards it, and a following Update
 * turns that into a field of view.
 */
#include "game/shed/ShedInputManager.h"

#include "game/shed/ShedCameraOperator.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/core/FunctionLibrary.h"
#include "game/shed/Interactable.h"

namespace game {

void ShedInputManager::Reflect(engine::TypeBuilder<ShedInputManager>& type) {
  type.Field("flashlight", &ShedInputManager::flashlight)
      .Field("flashlightAudio", &ShedInputManager::flashlightAudio)
      .Field("currentZoom", &ShedInputManager::currentZoom, 0.0f);
}

void ShedInputManager::Awake() {
  registered = InitInstance(false);
  // An instance that failed to register subscribes to nothing, so one tap is not handled twice.
  if (!registered) return;
  _camera = engine::Camera::Main();
  SubscribeToTouchInput();
}

void ShedInputManager::SubscribeToTouchInput() {
  engine::TouchInputController* controller = engine::FindObjectOfType<engine::TouchInputController>();
  if (!controller) {
    engine::Log::Warning("ShedInputManager finds no TouchInputController in the scene; taps use nothing");
    return;
  }
  touchInput = controller;
  clickToken =
      controller->onClick.Subscribe([this](const engine::Vector3& position, bool isDoubleClick, bool isLongTap) {
        HandleClick(position, isDoubleClick, isLongTap);
      });
  pinchToken = controller->onPinch.Subscribe([this](float delta) { HandlePinch(delta); });
}

void ShedInputManager::Start() {
  if (!registered) return;
  if (engine::SceneObject* light = flashlight.Get()) light->SetActive(false);
}

void ShedInputManager::OnDestroy() {
  // touchInput is set only when the subscriptions are made, so without it there are no tokens to
  // give back.
  if (engine::TouchInputController* controller = touchInput.Get()) {
    controller->onClick.Unsubscribe(clickToken);
    controller->onPinch.Unsubscribe(pinchToken);
  }
}

engine::Camera* ShedInputManager::MainCamera() {
  // Looked up again only while null, which lets a camera that was missing in Awake be found later.
  if (!_camera) _camera = engine::Camera::Main();
  return _camera;
}

engine::Vector2 ShedInputManager::PointerPosition() {
  if (engine::Input::TouchCount() > 0) return engine::Input::GetTouch(0).position;
  return engine::Input::MousePosition();
}

float ShedInputManager::EasedZoom(float zoom) {
  return engine::Mathf::Clamp01(FunctionLibrary::EaseCurveMapping(zoom, 1.0f));
}

bool ShedInputManager::FlashlightActive() const {
  const engine::SceneObject* light = flashlight.Get();
  return light && light->ActiveSelf();
}

void ShedInputManager::HandleClick(const engine::Vector3& clickPosition, bool isDoubleClick, bool isLongTap) {
  (void)clickPosition;
  (void)isDoubleClick;
  (void)isLongTap;
  if (!registered) return;
  const bool onInterface = pressBeganOnInterface || ShedCameraOperator::IsPointerOverUIObject();
  // Cleared before the early return so that it counts for one tap only. A tap on the interface
  // also leaves the double-tap timer as it was.
  pressBeganOnInterface = false;
  if (onInterface) return;
  if (engine::Camera* camera = MainCamera()) {
    const engine::Vector2 pointer = PointerPosition();
    // On a 1920 by 1080 view, a pointer at (960, 270) becomes (0.5, 0.25).
    const engine::Vector2 viewport(pointer.x / static_cast<float>(camera->PixelWidth()),
                                   pointer.y / static_cast<float>(camera->PixelHeight()));
    ray = camera->ViewportPointToRay(viewport);
    const uint32_t mask = engine::PhysicsLayers::GetMask({INTERACTABLE_LAYER});
    if (engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Physics::INFINITE_DISTANCE, mask)) {
      engine::SceneObject& target = hit.collider->GetSceneObject();
      if (target.CompareTag(INTERACTABLE_TAG)) {
        if (Interactable* interactable = target.GetComponent<Interactable>()) interactable->Interact();
      }
    }
  } else {
    engine::Log::Warning("ShedInputManager finds no main camera; the tap uses nothing");
  }
  // The timer runs from the last tap in the room, whether or not that tap hit an object. Taps 0.2
  // s apart toggle the light, taps 0.3 s apart do not, and a third quick tap toggles it back. The
  // check follows Interact, so an object that disallows the flashlight there also stops this tap
  // from toggling it.
  if (flashlightAllowed && timeElapsedSinceLastMissedClick < DOUBLE_CLICK_TIME) ToggleFlashlight();
  timeElapsedSinceLastMissedClick = 0.0f;
}

void ShedInputManager::HandlePinch(float delta) {
  if (engine::Input::TouchCount() > 0) return;  // fingers zoom by the touch rule alone
  if (delta > 0.0f && FlashlightActive()) wheelZoom = true;
  if (delta < 0.0f) wheelZoom = false;
}

void ShedInputManager::ToggleFlashlight() {
  engine::SceneObject* light = flashlight.Get();
  if (!light) {
    engine::Log::Warning("ShedInputManager has no flashlight to toggle");
    return;
  }
  light->SetActive(!light->ActiveSelf());
  if (engine::AudioSource* click = flashlightAudio.Get()) click->Play();
  onFlashlightToggled.Invoke();
}

void ShedInputManager::ForceFlashlightOff() {
  if (!FlashlightActive()) return;
  flashlight->SetActive(false);
  if (engine::AudioSource* click = flashlightAudio.Get()) click->Play();
}

void ShedInputManager::Update() {
  if (!registered) return;
  timeElapsedSinceLastMissedClick += engine::Time::DeltaTime();
  if (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began)
    pressBeganOnInterface = ShedCameraOperator::IsPointerOverUIObject();
  // The wheel's request ends with the light; otherwise switching the light on again would zoom in
  // without a new turn of the wheel.
  if (!FlashlightActive()) wheelZoom = false;
  const int fingers = engine::Input::TouchCount();
  // Starting a finger zoom takes the light and two fingers, but one finger is enough to hold a
  // finished one. Lifting the second finger at a zoom of 0.5 therefore zooms back out, while at 1
  // the view stays in.
  const bool zoomIn = (FlashlightActive() && fingers > 1) || (ZoomedIn() && fingers >= 1) || wheelZoom;
  zoomTarget = zoomIn ? 1.0f : 0.0f;
  if (engine::Camera* camera = MainCamera())
    camera->fieldOfView = UNZOOMED_FIELD_OF_VIEW - ZOOM_FIELD_OF_VIEW_RANGE * EasedZoom(currentZoom);
}

void ShedInputManager::FixedUpdate() {
  if (!registered) return;
  // ZoomedIn compares with exactly 1, so the movement has to land on its target and not merely
  // come close.
  currentZoom = FunctionLibrary::ClampedLinearMovement(currentZoom, zoomTarget, ZOOM_SPEED);
}

}  // namespace game
