#pragma once
#include <string>
#include <string_view>

#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"

namespace game {

// Lives for the whole run from the start-up scene on: sets the frame rate and screen sleep once, restores the
// language and the graphics quality, moves between the shed and the flight behind a fade to black, and applies
// the quality level (engine level, light shafts, anti-aliasing, lights per scene).
class GameManager : public Singleton<GameManager> {
 public:
  static constexpr const char* MAIN_MENU_SCENE_NAME = "MainMenu";
  static constexpr const char* GAMEPLAY_SCENE_NAME = "Gameplay";
  static constexpr int TARGET_FRAME_RATE = 30;

  // One-shot request to the shed camera to face the build plan when the shed loads.
  bool LookAtBuildPlanWhenEnteringWorkshop = false;

  static void Reflect(engine::TypeBuilder<GameManager>& type);
  std::string TypeName() const override { return "GameManager"; }
  void Awake() override;
  void Start() override;

  void GoToMainMenuScene();
  void GoToGameplayScene();
  void ChangeQualitySetting(Enums::QualityLevel level);
  void ApplyQualitySettingsToCurrentCamera();
  Enums::QualityLevel QualityLevel() const { return qualityLevel; }

 private:
  void FadeLoadScene(std::string name);
  void SetFXAA(bool value);
  void SetSceneSpecificQualitySettings(std::string_view scene);

  Enums::QualityLevel qualityLevel = Enums::QualityLevel::Medium;
  bool registered = false;
};

}  // namespace game
