#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Camera;
}

namespace game {

class ShedCameraOperator;

// Beside an object of the shed that has a place to look at it from: flies the main camera from the camera
// operator's pose to the viewpoint's and back, easing in and out, while the operator rests.
class ViewpointLink : public engine::Behaviour {
 public:
  // Factor change per physics step: a full flight takes 84 steps.
  static constexpr float FLIGHT_SPEED = 0.012f;
  // Ease powers of the position's and the rotation's blend.
  static constexpr float POSITION_EASE_POWER = 2.0f;
  static constexpr float ROTATION_EASE_POWER = 1.5f;

  // Its world position and rotation are the camera's pose at this object.
  engine::Ref<engine::SceneObject> viewPoint;

  static void Reflect(engine::TypeBuilder<ViewpointLink>& type);
  std::string TypeName() const override { return "ViewpointLink"; }

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

  // Sends the camera to the viewpoint (true) or back to the operator (false). The operator rests while the
  // camera is away, and the object's labels hide.
  void SetViewpointActive(bool value);
  bool ViewpointActive() const { return viewpointActive; }
  // 0 at the operator's pose, 1 at the viewpoint.
  float Factor() const { return factor; }

 private:
  float factor = 0.0f;
  engine::Camera* _camera = nullptr;
  engine::Ref<ShedCameraOperator> _shedCameraOperator;
  bool viewpointActive = false;
};

}  // namespace game
