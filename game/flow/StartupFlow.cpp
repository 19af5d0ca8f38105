/*
 * Skips the intro when a first scene has been set, by asking the GameManager to load it.
 */
#include "game/flow/StartupFlow.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/flow/GameManager.h"

namespace game {

std::string& StartupFlow::FirstSceneOverride() {
  // One string shared by the whole run; it must be set before Start reads it.
  static std::string scene;
  return scene;
}

void StartupFlow::Reflect(engine::TypeBuilder<StartupFlow>& type) { (void)type; }

void StartupFlow::Start() {
  if (!GoesStraightOn()) return;
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    engine::Log::Error("StartupFlow: the start-up scene has no GameManager; nothing to go on to");
    return;
  }
  // Any other non-empty name leads to the shed.
  if (FirstSceneOverride() == GameManager::GAMEPLAY_SCENE_NAME) manager->GoToGameplayScene();
  else manager->GoToMainMenuScene();
}

}  // namespace game
