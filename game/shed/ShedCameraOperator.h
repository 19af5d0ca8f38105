#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Singleton.h"

namespace game {

// The shed's camera rig: one finger dragged across the screen turns the view, which coasts on and comes to
// rest, and never looks more than 88° up or down. It rests while a viewpoint holds the camera. One per scene.
class ShedCameraOperator : public Singleton<ShedCameraOperator> {
 public:
  // Degrees of turn per pixel of drag, per frame, at no zoom.
  static constexpr float DRAG_SENSITIVITY = 0.025f;
  // At full zoom the drag turns the view a third as far.
  static constexpr float ZOOM_SENSITIVITY_DROP = 0.6666666f;
  // Share of the turning speed lost each physics step.
  static constexpr float DAMPING = 0.16f;
  // The furthest the view tilts below or above the horizon, as Euler pitch (0 to 88 and 272 to 360).
  static constexpr float MAX_PITCH_DOWN = 88.0f;
  static constexpr float MAX_PITCH_UP = 272.0f;
  // Facing the build plan, as the shed opens after a flight.
  static constexpr float BUILD_PLAN_PITCH = 6.0f;
  static constexpr float BUILD_PLAN_YAW = 180.0f;
  static constexpr const char* IGNORE_UI_RAYCAST_TAG = "IgnoreUIRaycast";

  // The flashlight's light; the cat reads it to know whether the flashlight shines.
  engine::Ref<engine::SceneObject> flashlight;
  // Degrees per physics step about the vertical and the horizontal axis.
  float velocityX = 0.0f;
  float velocityY = 0.0f;

  static void Reflect(engine::TypeBuilder<ShedCameraOperator>& type);
  std::string TypeName() const override { return "ShedCameraOperator"; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // From a touch that began over the interface until it ends.
  bool ClickedOnUI() const { return clickedOnUI; }
  // Whether the pointer is over an interface element (those tagged IgnoreUIRaycast do not count).
  static bool IsPointerOverUIObject();

 private:
  float ZoomMultiplier() const;
  void FaceBuildPlanOnEntry();

  bool clickedOnUI = false;
  bool registered = false;
};

}  // namespace game
