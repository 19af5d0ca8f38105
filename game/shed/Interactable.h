#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine

namespace game {

class MenuCanvas;
class ViewpointLink;

// An object of the shed the player can tap (its collider sits on the "UI" layer, tagged "Interactable").
// Using it flies the camera to its viewpoint and opens its screen, and locks the rest of the shed until it is
// left again. Its floating labels fade in as the camera looks at it.
class Interactable : public engine::Behaviour {
 public:
  // The labels show only within about 25.8° of the camera's axis, at this opacity straight ahead.
  static constexpr float LABEL_MAX_ALPHA = 0.8f;
  static constexpr float LABEL_MIN_FACING = 0.9f;
  static constexpr float LABEL_FACING_RANGE = 0.1f;

  // The floating label that names the object, and a second, smaller one; either may be absent.
  engine::Ref<engine::Text> textObject;
  engine::Ref<engine::Text> subtitleObject;
  // The screen this object opens, if any.
  engine::Ref<MenuCanvas> canvas;
  // The ViewpointLink beside it, taken at creation; null when the object has no viewpoint. Screens read how
  // far the camera has flown from it.
  engine::Ref<ViewpointLink> viewpointLink;

  static void Reflect(engine::TypeBuilder<Interactable>& type);
  std::string TypeName() const override { return "Interactable"; }

  void Awake() override;
  void Start() override;
  void Update() override;
  virtual void ShowTexts(bool state);
  // The tap (the shed's input manager calls it): enters interaction mode unless another object holds it.
  virtual void Interact();

  void EnterInteractionMode();
  void ExitInteractionMode();
  // Enables the object's collider again one frame from now.
  void DelayedColliderRestore();
  // Turns the camera operator to face this object, level.
  void MakeCameraOperatorLookAtThisInteractable();

 protected:
  // Logs that the object cannot open its screen without a canvas and a viewpoint; false then.
  bool HasScreenAndViewpoint() const;
  // Sets the screen's alpha to the eased-out x, clamped to [0, 1] first; nothing without a screen.
  void FadeScreen(float x);

  engine::Camera* _camera = nullptr;

 private:
  void SetColliderEnabled(bool value);
};

}  // namespace game
