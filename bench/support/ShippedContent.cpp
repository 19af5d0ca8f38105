/*
 * Prepares the game's content for a benchmark and clears up after it. The constructor registers
 * the types, opens an empty player store and loads the content directory into the registry, from
 * which BuildBicycleOnFlatGround later builds. A failed load does not throw: it leaves its first
 * message in error, which the caller has to check.
 */
#include "bench/support/ShippedContent.h"

#include <system_error>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "game/core/ContentTypes.h"
#include "game/flow/FlightSceneBuilder.h"

namespace bench_support {

ShippedContent::ShippedContent(const std::string& storeName)
    : store(std::filesystem::temp_directory_path() / storeName) {
  engine::Log::SetConsoleEnabled(false);
  // The three registrations come before LoadDirectory, which needs the types to be known when it
  // reads the content.
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  game::RegisterContentTypes();
  std::filesystem::remove_all(store);
  std::filesystem::create_directories(store);
  engine::PlayerStore::Open(store);
  const engine::LoadResult loaded = registry.LoadDirectory(std::filesystem::path(PEDALWING_SOURCE_DIR) / "content");
  if (!loaded.ok) error = loaded.errors.empty() ? "the content did not load" : loaded.errors.front();
}

ShippedContent::~ShippedContent() {
  // The store is closed before its folder is deleted.
  engine::PlayerStore::Close();
  engine::MainThreadQueue::Discard();
  // The overload with an error code keeps a failed deletion from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(store, ignored);
}

game::Bicycle* ShippedContent::BuildBicycleOnFlatGround(engine::Engine& engine) const {
  engine.AddSystem<engine::PhysicsSystem>();
  engine::SceneObject& ground = engine.Scenes().ActiveScene().CreateObject("Ground");
  ground.GetTransform().SetPosition(engine::Vector3(100.0f, -0.5f, 50.0f));
  ground.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3(400.0f, 1.0f, 40.0f));
  game::FlightSceneBuilder::Options options;
  options.world = false;
  return game::FlightSceneBuilder::Build(engine, registry, options);
}

}  // namespace bench_support
