/*
 * Fills the engine's type registry with the game's types in one straight run. Areas such as
 * progress, world and rider have a register function of their own, which is called here; single
 * classes, such as the localized text and the shed's build bench, are registered directly under a
 * string equal to the class name. The engine's interface and platform types go in along the way,
 * ahead of the shed, tutorial and menu groups. The function keeps no state and returns nothing, so
 * a caller gets no sign of how a registration went.
 */
#include "game/core/ContentTypes.h"

#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "game/audio/AudioManagerTypes.h"
#include "game/bicycle/BicycleTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/effects/EffectsTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/rider/RiderTypes.h"
#include "game/shed/BecomeSketchy.h"
#include "game/shed/BuildCanvas.h"
#include "game/shed/BuildCanvasControl.h"
#include "game/shed/BuildManager.h"
#include "game/shed/ProgressBar.h"
#include "game/shed/ShedTypes.h"
#include "game/tutorial/TutorialTypes.h"
#include "game/ui/common/LocalizedText.h"
#include "game/ui/common/MenuCanvas.h"
#include "game/ui/common/MenuCanvasesManager.h"
#include "game/ui/common/StorageNotice.h"
#include "game/ui/common/UIButton.h"
#include "game/ui/gameplay/GameplayUiTypes.h"
#include "game/ui/menus/MenuTypes.h"
#include "game/world/WorldTypes.h"

namespace game {

void RegisterContentTypes() {
  RegisterProgressTypes();
  RegisterWorldTypes();
  RegisterBicycleTypes();
  RegisterRiderTypes();
  RegisterCameraTypes();
  RegisterEffectsTypes();
  RegisterFlowTypes();
  RegisterAudioManagerTypes();
  // The template argument picks the class and the string is the name it is registered under. The
  // two are independent, so renaming a class in code leaves its registered name as it was.
  engine::TypeRegistry::Register<LocalizedText>("LocalizedText");
  engine::TypeRegistry::Register<StorageNotice>("StorageNotice");
  // The interface widgets the screens are built from, and the flight screen's own components.
  engine::RegisterUiTypes();
  RegisterGameplayUiTypes();
  // The shed's screens and selectable buttons, shared with the menus.
  engine::TypeRegistry::Register<MenuCanvas>("MenuCanvas");
  engine::TypeRegistry::Register<MenuCanvasesManager>("MenuCanvasesManager");
  engine::TypeRegistry::Register<UIButton>("UIButton");
  // The shed takes its taps from the touch kit's controller.
  engine::RegisterPlatformTypes();
  RegisterShedTypes();
  // The shed's build bench and its sketched bicycle, on a layer only the bench's picture camera draws.
  engine::TypeRegistry::Register<BuildManager>("BuildManager");
  engine::TypeRegistry::Register<BuildCanvas>("BuildCanvas");
  // Each name is paired with its enumerator by hand, so a new BuildAction also needs a row here to
  // be registered by name.
  engine::TypeRegistry::RegisterEnum<BuildAction>("BuildAction", {{"PropellerLeft", BuildAction::PropellerLeft},
                                                                  {"PropellerRight", BuildAction::PropellerRight},
                                                                  {"WingsLeft", BuildAction::WingsLeft},
                                                                  {"WingsRight", BuildAction::WingsRight},
                                                                  {"ChainWheelLeft", BuildAction::ChainWheelLeft},
                                                                  {"ChainWheelRight", BuildAction::ChainWheelRight},
                                                                  {"SaveAndExit", BuildAction::SaveAndExit}});
  engine::TypeRegistry::Register<BuildCanvasControl>("BuildCanvasControl");
  engine::TypeRegistry::Register<ProgressBar>("ProgressBar");
  engine::TypeRegistry::Register<BecomeSketchy>("BecomeSketchy");
  // Name and number both come from BuildManager's constants, so the registry agrees with any code
  // that uses the same constants.
  engine::TypeRegistry::RegisterLayer(BuildManager::SKETCH_LAYER_NAME, BuildManager::SKETCH_LAYER);
  RegisterTutorialTypes();
  RegisterMenuTypes();
}

}  // namespace game
