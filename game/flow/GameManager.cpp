#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/camera/CameraEffects.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/services/AnalyticsEvents.h"

namespace game {

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
  type.Field("LookAtBuildPlanWhenEnteringWorkshop", &GameManager::LookAtBuildPlanWhenEnteringWorkshop);
}

void GameManager::Awake() { registered = InitInstance(true); }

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

}  // namespace game

namespace game {

void GameManager::ChangeQualitySetting(Enums::QualityLevel level) {
  qualityLevel = level;
  ApplyQualitySettingsToCurrentCamera();
  PrefsManager::SaveInt(Constants::KEY_GRAPHICS_QUALITY, static_cast<int>(level));
  AnalyticsEvents::LogGraphicsSettings(level);
}

void GameManager::ApplyQualitySettingsToCurrentCamera() {
  switch (qualityLevel) {
    case Enums::QualityLevel::Low:
    case Enums::QualityLevel::High:
      SetFXAA(false);
      break;
    case Enums::QualityLevel::Medium:
      SetFXAA(true);
      break;
  }
}

void GameManager::SetFXAA(bool value) { (void)value; }

void GameManager::SetSceneSpecificQualitySettings(std::string_view scene) { (void)scene; }

}  // namespace game
