#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/TouchInputController.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/render/Camera.h"
#include "game/core/Singleton.h"

namespace game {

// The shed's taps: a tap uses the object it hits, two taps in quick succession switch the flashlight, and
// with the flashlight on two fingers zoom the view in. Holds the flags through which the shed's objects lock
// each other out while one of them is in use. One per scene.
class ShedInputManager : public Singleton<ShedInputManager> {
 public:
  // Two taps closer than this toggle the flashlight.
  static constexpr float DOUBLE_CLICK_TIME = 0.3f;
  // Zoom change per physics step: a full zoom takes 50 steps.
  static constexpr float ZOOM_SPEED = 0.02f;
  // Vertical field of view unzoomed, and how much narrower it gets at full zoom.
  static constexpr float UNZOOMED_FIELD_OF_VIEW = 60.0f;
  static constexpr float ZOOM_FIELD_OF_VIEW_RANGE = 40.0f;
  static constexpr const char* INTERACTABLE_LAYER = "UI";
  static constexpr const char* INTERACTABLE_TAG = "Interactable";

  // After every toggle of the flashlight (not after a forced switch-off).
  engine::Event<> onFlashlightToggled;
  // The flashlight's light.
  engine::Ref<engine::SceneObject> flashlight;
  // Plays the flashlight's click.
  engine::Ref<engine::AudioSource> flashlightAudio;

  // 0 to 1; the poster in the shed reads it.
  float currentZoom = 0.0f;

  static void Reflect(engine::TypeBuilder<ShedInputManager>& type);
  std::string TypeName() const override { return "ShedInputManager"; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // The touch kit's tap. Where the tap is comes from the pointer itself, so the arguments are not used.
  void HandleClick(const engine::Vector3& clickPosition, bool isDoubleClick, bool isLongTap);
  // The kit's pinch and the mouse wheel (positive zooms in). A wheel turned while no finger touches zooms the
  // way two fingers do: in while the flashlight is on, out again on the way back.
  void HandlePinch(float delta);
  void ToggleFlashlight();
  void ForceFlashlightOff();

  bool IsUsingInteractable() const { return isUsingInteractable; }
  void SetIsUsingInteractable(bool value) { isUsingInteractable = value; }
  bool FlashlightAllowed() const { return flashlightAllowed; }
  void SetFlashlightAllowed(bool value) { flashlightAllowed = value; }
  bool ZoomedIn() const { return currentZoom == 1.0f; }
  bool FlashlightActive() const;

  // Where the pointer is now: the first finger, or the mouse when no finger touches.
  static engine::Vector2 PointerPosition();
  // m of the zoom's field of view and drag sensitivity: the eased zoom, clamped to [0, 1].
  static float EasedZoom(float zoom);

 private:
  engine::Camera* MainCamera();
  void SubscribeToTouchInput();

  engine::Camera* _camera = nullptr;
  // The touch kit's controller in the scene, and the handlers subscribed to it.
  engine::Ref<engine::TouchInputController> touchInput;
  engine::Event<engine::Vector3, bool, bool>::Token clickToken = 0;
  engine::Event<float>::Token pinchToken = 0;
  engine::CameraRay ray;
  engine::RaycastHit hit;
  float timeElapsedSinceLastMissedClick = 0.0f;
  // The press of the tap to come began on the interface: the tap is the interface's (a screen's button), not
  // the room's, even when that button closed its screen before the tap is reported.
  bool pressBeganOnInterface = false;
  float zoomTarget = 0.0f;
  bool isUsingInteractable = false;
  bool flashlightAllowed = true;
  // The mouse wheel's zoom request, which no finger holds.
  bool wheelZoom = false;
  bool registered = false;
};

}  // namespace game
