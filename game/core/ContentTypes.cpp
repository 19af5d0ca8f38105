#include "game/core/ContentTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/bicycle/BicycleTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/rider/RiderTypes.h"
#include "game/ui/common/LocalizedText.h"
#include "game/world/WorldTypes.h"

namespace game {

void RegisterContentTypes() {
  RegisterProgressTypes();
  RegisterWorldTypes();
  RegisterBicycleTypes();
  RegisterRiderTypes();
  RegisterCameraTypes();
  engine::TypeRegistry::Register<LocalizedText>("LocalizedText");
}

}  // namespace game
