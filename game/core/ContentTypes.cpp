#include "game/core/ContentTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "game/audio/AudioManagerTypes.h"
#include "game/bicycle/BicycleTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/rider/RiderTypes.h"
#include "game/ui/common/LocalizedText.h"
#include "game/ui/gameplay/GameplayUiTypes.h"
#include "game/world/WorldTypes.h"

namespace game {

void RegisterContentTypes() {
  RegisterProgressTypes();
  RegisterWorldTypes();
  RegisterBicycleTypes();
  RegisterRiderTypes();
  RegisterCameraTypes();
  RegisterAudioManagerTypes();
  engine::TypeRegistry::Register<LocalizedText>("LocalizedText");
  // The interface widgets the screens are built from, and the flight screen's own components.
  engine::RegisterUiTypes();
  RegisterGameplayUiTypes();
}

}  // namespace game
