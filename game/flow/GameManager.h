#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"

namespace engine {
class RenderFeature;
class RenderPipelineAsset;
}  // namespace engine

namespace game {

// Lives for the whole run from the start-up scene on: sets the frame rate and screen sleep once, restores the
// language and the graphics quality, moves between the shed and the flight behind a fade to black, and applies
// the quality level (engine level, light shafts, anti-aliasing, lights per scene).
class GameManager : public Singleton<GameManager> {
 public:
  static constexpr const char* MAIN_MENU_SCENE_NAME = "MainMenu";
  static constexpr const char* GAMEPLAY_SCENE_NAME = "Gameplay";
  static constexpr int TARGET_FRAME_RATE = 30;
  // Additional (per-object) lights of every quality level in the shed, and in the flight.
  static constexpr int MAIN_MENU_ADDITIONAL_LIGHTS = 4;
  static constexpr int GAMEPLAY_ADDITIONAL_LIGHTS = 0;

  // The render pipeline settings of every quality level, and the light-shaft pass that quality switches.
  std::vector<engine::Ref<engine::RenderPipelineAsset>> QualityAssets;
  engine::Ref<engine::RenderFeature> lightShafts;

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
