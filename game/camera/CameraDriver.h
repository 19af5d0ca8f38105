#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Camera;
}

namespace game {

// On the main camera: while enabled, puts the rendering camera where the live virtual camera (FollowCamera)
// stands and gives it that camera's field of view, every frame after the virtual cameras have moved. While
// disabled, the camera stays where it was unless something else moves it.
class CameraDriver : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<CameraDriver>& type);
  std::string TypeName() const override { return "CameraDriver"; }
  // After every FollowCamera.
  int ExecutionOrder() const override { return 110; }

  void Awake() override;
  void LateUpdate() override;

  // Applies the live virtual camera now (after a reset, say, so the next frame is already framed).
  void Apply();

 private:
  engine::Ref<engine::Camera> camera;
};

}  // namespace game
