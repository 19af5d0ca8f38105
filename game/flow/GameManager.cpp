#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderPipelineAsset.h"
#include "game/camera/CameraEffects.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/services/AnalyticsEvents.h"

namespace game {

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
  type.Field("QualityAssets", &GameManager::QualityAssets)
      .Field("lightShafts", &GameManager::lightShafts)
      .Field("LookAtBuildPlanWhenEnteringWorkshop", &GameManager::LookAtBuildPlanWhenEnteringWorkshop);
}

void GameManager::Awake() {
  registered = InitInstance(true);
  // The run's quality levels are this manager's: the engine renders at the current one from now on.
  if (registered) engine::QualitySettings::SetLevels(QualityAssets, static_cast<int>(Enums::QualityLevel::Medium));
}

void GameManager::Start() {
  if (!registered) return;
  engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
  engine::Device::SetKeepScreenAwake(true);
  PrefsManager::LoadLocalization();
  ChangeQualitySetting(PrefsManager::LoadGraphicsQuality());
  if (engine::Engine* engine = engine::Engine::Current())
    SetSceneSpecificQualitySettings(engine->Scenes().ActiveScene().Name());
}

void GameManager::GoToMainMenuScene() { FadeLoadScene(MAIN_MENU_SCENE_NAME); }

void GameManager::GoToGameplayScene() { FadeLoadScene(GAMEPLAY_SCENE_NAME); }

void GameManager::FadeLoadScene(std::string name) {
  auto load = [name]() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || !engine->Scenes().LoadScene(name)) return;
    engine::Log::Message(fmt::format("GameManager: loading the scene \"{}\"", name));
    if (GameManager* manager = Instance()) manager->SetSceneSpecificQualitySettings(name);
  };
  // A scene with nothing on screen (the start-up scene has no camera) changes at once.
  CameraEffects* fade = CameraEffects::OfMainCamera();
  if (!fade) {
    load();
    return;
  }
  // A fade already running drops the request: two quick taps on the door load once.
  fade->FadeIn(std::move(load));
}

void GameManager::ChangeQualitySetting(Enums::QualityLevel level) {
  qualityLevel = level;
  const int index = static_cast<int>(level);
  // A stored value outside the levels goes to the engine as it is (which keeps its current level) and leaves
  // the light shafts and the camera alone.
  engine::QualitySettings::SetQualityLevel(index);
  const bool known =
      index >= static_cast<int>(Enums::QualityLevel::Low) && index <= static_cast<int>(Enums::QualityLevel::High);
  if (known)
    if (engine::RenderFeature* shafts = lightShafts.Get()) shafts->SetActive(level != Enums::QualityLevel::Low);
  ApplyQualitySettingsToCurrentCamera();
  PrefsManager::SaveInt(Constants::KEY_GRAPHICS_QUALITY, index);
  AnalyticsEvents::LogGraphicsSettings(level);
}

void GameManager::ApplyQualitySettingsToCurrentCamera() {
  switch (qualityLevel) {
    case Enums::QualityLevel::Low:
    case Enums::QualityLevel::High: SetFXAA(false); break;
    case Enums::QualityLevel::Medium: SetFXAA(true); break;
  }
}

void GameManager::SetFXAA(bool value) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  camera->renderPostProcessing = value;
  camera->antialiasing = value ? engine::AntialiasingMode::FXAA : engine::AntialiasingMode::None;
}

void GameManager::SetSceneSpecificQualitySettings(std::string_view scene) {
  int lights = 0;
  if (scene == MAIN_MENU_SCENE_NAME) {
    lights = MAIN_MENU_ADDITIONAL_LIGHTS;
  } else if (scene == GAMEPLAY_SCENE_NAME) {
    lights = GAMEPLAY_ADDITIONAL_LIGHTS;
  } else {
    return;
  }
  for (const engine::Ref<engine::RenderPipelineAsset>& asset : QualityAssets)
    if (engine::RenderPipelineAsset* pipeline = asset.Get()) pipeline->maxAdditionalLights = lights;
}

}  // namespace game
