/*
 * Enters the menu components, the deployment settings asset and the MenuAction enumeration into
 * the type registry, each under a text name. It creates no objects; it only makes the types known
 * by name, so it has to run before content that names them is loaded.
 */
#include "game/ui/menus/MenuTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/ui/menus/AudioToggle.h"
#include "game/ui/menus/ComicsImage.h"
#include "game/ui/menus/ComicsPicture.h"
#include "game/ui/menus/ComicsScreen.h"
#include "game/ui/menus/ComicsStudio.h"
#include "game/ui/menus/GdprModal.h"
#include "game/ui/menus/GraphicsQualityChanger.h"
#include "game/ui/menus/IntroCanvas.h"
#include "game/ui/menus/LocalizationsChanger.h"
#include "game/ui/menus/LocalizedButton.h"
#include "game/ui/menus/MenuControl.h"
#include "game/ui/menus/SO_DeploymentSettings.h"
#include "game/ui/menus/SettingsCanvas.h"
#include "game/ui/menus/TutorialRestarter.h"

namespace game {

// Each class is registered under its own name as text, and the compiler doesn't check that the two
// agree. Renaming a class therefore leaves the old text in place until it is changed by hand.
// MenuCanvas and LocalizedText, which SettingsCanvas and LocalizedButton name as bases in their
// Reflect, are not registered by this function.
void RegisterMenuTypes() {
  using engine::TypeRegistry;
  TypeRegistry::Register<SO_DeploymentSettings>("SO_DeploymentSettings");
  TypeRegistry::Register<IntroCanvas>("IntroCanvas");
  TypeRegistry::Register<ComicsScreen>("ComicsScreen");
  TypeRegistry::Register<ComicsImage>("ComicsImage");
  TypeRegistry::Register<ComicsStudio>("ComicsStudio");
  TypeRegistry::Register<ComicsPicture>("ComicsPicture");
  TypeRegistry::Register<GdprModal>("GdprModal");
  TypeRegistry::Register<SettingsCanvas>("SettingsCanvas");
  TypeRegistry::Register<AudioToggle>("AudioToggle");
  TypeRegistry::Register<GraphicsQualityChanger>("GraphicsQualityChanger");
  TypeRegistry::Register<TutorialRestarter>("TutorialRestarter");
  TypeRegistry::Register<LocalizedButton>("LocalizedButton");
  TypeRegistry::Register<LocalizationsChanger>("LocalizationsChanger");
  // Pairs the text of each action with its value. A new MenuAction needs a pair here as well as a
  // case in MenuControl::Click.
  TypeRegistry::RegisterEnum<MenuAction>("MenuAction", {{"NextImage", MenuAction::NextImage},
                                                        {"SkipIntro", MenuAction::SkipIntro},
                                                        {"SetLowQuality", MenuAction::SetLowQuality},
                                                        {"SetMediumQuality", MenuAction::SetMediumQuality},
                                                        {"SetHighQuality", MenuAction::SetHighQuality},
                                                        {"RestartTutorial", MenuAction::RestartTutorial},
                                                        {"ExitCanvas", MenuAction::ExitCanvas}});
  TypeRegistry::Register<MenuControl>("MenuControl");
}

}  // namespace game
