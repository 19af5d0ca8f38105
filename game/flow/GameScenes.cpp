/*
 * Registers the content's scenes with the engine, checking for the start-up scene first so that a
 * failure leaves the engine unchanged.
 */
#include "game/flow/GameScenes.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/SceneAsset.h"
#include "game/flow/FlightSceneBuilder.h"

namespace game {

bool GameScenes::Register(engine::Engine& engine, const engine::AssetRegistry& registry) {
  if (!registry.Find<engine::SceneAsset>(STARTUP_SCENE)) {
    engine::Log::Error(fmt::format("GameScenes: the content has no start-up scene \"{}\"", STARTUP_SCENE));
    return false;
  }
  FlightSceneBuilder::EnsureSystems(engine);
  registry.RegisterScenes(engine.Scenes());
  // The flight needs a loader of its own, because its objects are connected after they are
  // instantiated.
  FlightSceneBuilder::RegisterGameplayScene(engine, registry);
  return true;
}

}  // namespace game
