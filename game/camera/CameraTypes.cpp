/*
 * Registers the camera enums and components with the type registry under fixed names.
 */
#include "game/camera/CameraTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/camera/BicycleCamera.h"
#include "game/camera/CameraDriver.h"
#include "game/camera/CameraEffects.h"
#include "game/camera/FollowCamera.h"
#include "game/core/Enums.h"

namespace game {

void RegisterCameraTypes() {
  // Each enumerator is paired with its name by hand, so a value added to the enum must be added
  // here too.
  engine::TypeRegistry::RegisterEnum<Enums::CameraMode>(
      "CameraMode", {{"Follow", Enums::CameraMode::Follow}, {"Flag", Enums::CameraMode::Flag}});
  engine::TypeRegistry::RegisterEnum<Enums::FadeMode>(
      "FadeMode",
      {{"None", Enums::FadeMode::None}, {"FadeIn", Enums::FadeMode::FadeIn}, {"FadeOut", Enums::FadeMode::FadeOut}});
  // These names equal what each class's TypeName() returns; change both together.
  engine::TypeRegistry::Register<FollowCamera>("FollowCamera");
  engine::TypeRegistry::Register<CameraDriver>("CameraDriver");
  engine::TypeRegistry::Register<BicycleCamera>("BicycleCamera");
  engine::TypeRegistry::Register<CameraEffects>("CameraEffects");
}

}  // namespace game
