#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Button;
}

namespace game {

// What a button of the intro or the settings screen does.
enum class MenuAction : int32_t {
  NextImage = 0,         // IntroCanvas
  SkipIntro = 1,         // IntroCanvas
  SetLowQuality = 2,     // GraphicsQualityChanger
  SetMediumQuality = 3,  // GraphicsQualityChanger
  SetHighQuality = 4,    // GraphicsQualityChanger
  RestartTutorial = 5,   // TutorialRestarter
  ExitCanvas = 6,        // MenuCanvas (the screen's close button)
};

// Binds the Button on its object to an operation of the screen it sits in, so the wiring is scene data: the
// click runs the action on the nearest component of its kind above the button.
class MenuControl : public engine::Behaviour {
 public:
  MenuAction action = MenuAction::NextImage;

  static void Reflect(engine::TypeBuilder<MenuControl>& type);
  std::string TypeName() const override { return "MenuControl"; }

  void Awake() override;
  void OnDestroy() override;

  void Click();

 private:
  // Logs that the action has no component of its kind above the button.
  void Missing(const char* kind) const;

  engine::Ref<engine::Button> button;
  engine::Event<>::Token clickToken = 0;
};

}  // namespace game
