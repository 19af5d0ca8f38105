/*
 * Loads the start-up scene by build index when its own scene wakes without a GameManager; without
 * a current engine it does nothing.
 */
#include "game/flow/Supervec.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"

namespace game {

void Supervec::Awake() {
  if (GameManager::Instance()) return;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  engine::Log::Message("Supervec: no GameManager; loading the start-up scene");
  engine->Scenes().LoadScene(STARTUP_SCENE_BUILD_INDEX);
}

}  // namespace game
