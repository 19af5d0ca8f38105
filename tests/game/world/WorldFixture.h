/*
 * Supplies the world that terrain and chunk tests run in, on top of the headless engine. The
 * constructor registers types, seeds the random draws and opens a player store in a temporary
 * directory; Load then fills the registry that Asset and the Create builders read from. The
 * builders make their object inactive, set its fields and activate it last, so the component
 * starts with its settings in place. TearDown destroys the engine first, while the store, the
 * registry and the configuration members it may refer to still exist.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "game/progress/DataManager.h"
#include "game/world/ChunkManager.h"
#include "game/world/SO_ChunkGroup.h"
#include "game/world/SO_EnvironmentPrefabs.h"
#include "game/world/SO_LevelData.h"
#include "game/world/TerrainManager.h"
#include "game/world/WorldTypes.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDirectory.h"

namespace world_test {

// A flight scene's world in code: physics, a main camera, content loaded from texts, and builders for the
// managers set up the way a scene file sets them up (fields first, then the object activated).
class WorldFixture : public testing_support::HeadlessFixture {
 protected:
  static constexpr const char* TERRAIN_CHUNK_PREFAB =
      R"({"prefab": {"name": "TerrainChunk", "components": [
           {"type": "Terrain"}, {"type": "TerrainCollider"}, {"type": "TerrainChunk"}]}})";

  WorldFixture() : physics(engine->AddSystem<engine::PhysicsSystem>()) {
    game::RegisterWorldTypes();
    engine::RegisterRenderTypes();
    // A fixed seed makes the generated landscapes repeat from run to run.
    engine::Random::InitState(20240611);
    engine::PlayerStore::Open(storeDirectory.Path());
  }
  void TearDown() override {
    // The engine goes while the store is still open, so anything that reaches for the store during
    // destruction finds it.
    HeadlessFixture::TearDown();
    engine::PlayerStore::Close();
  }

  // (path inside the content folder, text).
  void Load(std::vector<std::pair<std::string, std::string>> files) {
    // Added to whatever the caller passes, so a test's own files must not use this path again.
    files.emplace_back("prefabs/world/TerrainChunk.json", TERRAIN_CHUNK_PREFAB);
    std::vector<engine::ContentFile> content;
    content.reserve(files.size());
    for (auto& [path, text] : files) content.push_back({path, "content/" + path, std::move(text)});
    const engine::LoadResult result = registry.LoadFiles(std::move(content));
    // A failed ASSERT leaves only this function; the calling test or SetUp carries on.
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? std::string() : result.errors.front());
  }
  template <class T>
  T& Asset(const std::string& path) {
    // Paths leave out the content folder and the extension: prefabs/world/TerrainChunk.json is
    // found as prefabs/world/TerrainChunk.
    T* found = registry.Find<T>(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  engine::SceneObject& MainCamera(float x) {
    engine::SceneObject& object = Create("Main Camera");
    object.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    object.AddComponent<engine::Camera>();
    object.GetTransform().SetPosition(engine::Vector3(x, 0.0f, 0.0f));
    camera = &object;
    return object;
  }
  // Needs an earlier MainCamera call, since the pointer is null until then.
  void MoveCamera(float x) { camera->GetTransform().SetPosition(engine::Vector3(x, 0.0f, 0.0f)); }

  // A gentle slope with hills; small grids keep the tests quick.
  game::TerrainManager& CreateTerrain(int subdivisions = 4) {
    // Activating last matters: the prefab and sizes below must be set before the manager starts.
    engine::SceneObject& object = Create("TerrainManager", nullptr, false);
    auto& manager = object.AddComponent<game::TerrainManager>();
    manager.terrainChunkPrefab = &Asset<engine::Prefab>("prefabs/world/TerrainChunk");
    manager.subdivisions = subdivisions;
    manager.chunkSize = 300.0f;
    manager.chunkDepth = 160.0f;
    // The fall over one chunk length: 60 across 300, or 20 for each cell of 100.
    manager.incline = 60.0f;
    manager.terrainFrequency = 3.0f;
    manager.bumpDepth = 4.0f;
    manager.hillDepth = 30.0f;
    manager.ridgeDepth = 6.0f;
    object.SetActive(true);
    return manager;
  }

  game::DataManager& CreateData(game::SO_LevelData* level, game::SO_EnvironmentPrefabs* environment) {
    engine::SceneObject& object = Create("DataManager", nullptr, false);
    auto& data = object.AddComponent<game::DataManager>();
    // The manager gets pointers to fixture members, which outlive it because TearDown destroys the
    // engine before the members go.
    data.BicycleConfiguration = &bicycle;
    data.ComponentsCatalog = &catalog;
    data.LevelData = level;
    data.EnvironmentPrefabs = environment;
    object.SetActive(true);
    return data;
  }

  game::ChunkManager& CreateChunks(game::SO_ChunkGroup* outOfBounds) {
    engine::SceneObject& object = Create("ChunkManager", nullptr, false);
    auto& manager = object.AddComponent<game::ChunkManager>();
    manager.outOfBoundsChunks = outOfBounds;
    object.SetActive(true);
    return manager;
  }

  // Declared before the other members and so destroyed after them, when TearDown has already
  // closed the store inside it.
  testing_support::TempDirectory storeDirectory;
  // Refers to a system the engine owns, so it must not be used after TearDown.
  engine::PhysicsSystem& physics;
  engine::AssetRegistry registry;
  game::SO_BicycleConfiguration bicycle;
  game::SO_BicycleComponentsCatalog catalog;
  engine::SceneObject* camera = nullptr;
};

}  // namespace world_test
