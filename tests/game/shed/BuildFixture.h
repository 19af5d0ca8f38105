#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/Transform.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/core/Constants.h"
#include "game/core/ContentTypes.h"
#include "game/progress/DataManager.h"
#include "game/shed/BuildManager.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

namespace shed_test {

using testing_support::ContentDirectory;

// The shipped content with a fresh store per test. Tests store their unlocks first, then start the
// DataManager as the start-up scene does, which fits the stored components to the gameplay configuration.
class BuildFixture : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    engine::PlayerStore::Open(storeDirectory.Path());
    engine::RegisterRenderTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    const engine::LoadResult loaded = registry.LoadDirectory(ContentDirectory());
    ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
    catalog = registry.Load<game::SO_BicycleComponentsCatalog>("data/bicycle/ComponentsCatalog");
    configuration = registry.Load<game::SO_BicycleConfiguration>("data/bicycle/GameplayConfiguration");
    ASSERT_NE(catalog, nullptr);
    ASSERT_NE(configuration, nullptr);
  }
  void TearDown() override {
    HeadlessFixture::TearDown();
    engine::PlayerStore::Close();
  }

  // Highest unlocked tier index per kind, as the records store them.
  static void StoreUnlocked(int propeller, int wings, int chain) {
    engine::PlayerStore::SetInt(game::Constants::KEY_UNLOCKED_PROPELLER_INDEX, propeller);
    engine::PlayerStore::SetInt(game::Constants::KEY_UNLOCKED_WINGS_INDEX, wings);
    engine::PlayerStore::SetInt(game::Constants::KEY_UNLOCKED_CHAIN_INDEX, chain);
  }

  game::DataManager& StartDataManager() {
    engine::SceneObject& object = Create("DataManager", nullptr, false);
    auto& manager = object.AddComponent<game::DataManager>();
    manager.BicycleConfiguration = configuration;
    manager.ComponentsCatalog = catalog;
    object.SetActive(true);
    return manager;
  }

  // The bench's sketched bicycle as its prefab lays it out: one wrapper per kind on the sketch layer, scaled.
  game::BuildManager& StartBench() {
    engine::SceneObject& bench = Create("Bench", nullptr, false);
    manager = &bench.AddComponent<game::BuildManager>();
    manager->sketchMaterial = registry.Load<engine::MaterialAsset>("materials/Sketch");
    propellerWrapper = &Wrapper(bench, "Propeller");
    leftWingWrapper = &Wrapper(bench, "LeftWing");
    rightWingWrapper = &Wrapper(bench, "RightWing");
    chainWrapper = &Wrapper(bench, "Chain");
    manager->propellerWrappers = {propellerWrapper};
    manager->leftWingsWrappers = {leftWingWrapper};
    manager->rightWingsWrappers = {rightWingWrapper};
    manager->chainWheelWrappers = {chainWrapper};
    bench.SetActive(true);
    return *manager;
  }
  // The one model in a wrapper.
  static engine::SceneObject* ModelIn(const engine::SceneObject& wrapper) {
    return wrapper.Children().size() == 1 ? wrapper.Children().front().get() : nullptr;
  }

  // A new run on the same store file.
  void ReopenStore() { engine::PlayerStore::Open(storeDirectory.Path()); }

  static constexpr float WRAPPER_SCALE = 1.5f;

  engine::SceneObject& Wrapper(engine::SceneObject& bench, const std::string& name) {
    engine::SceneObject& wrapper = Create(name, &bench);
    wrapper.SetLayer(game::BuildManager::SKETCH_LAYER);
    wrapper.GetTransform().SetLocalScale(engine::Vector3(WRAPPER_SCALE));
    return wrapper;
  }

  testing_support::TempDirectory storeDirectory;
  engine::AssetRegistry registry;
  game::SO_BicycleComponentsCatalog* catalog = nullptr;
  game::SO_BicycleConfiguration* configuration = nullptr;
  game::BuildManager* manager = nullptr;
  engine::SceneObject* propellerWrapper = nullptr;
  engine::SceneObject* leftWingWrapper = nullptr;
  engine::SceneObject* rightWingWrapper = nullptr;
  engine::SceneObject* chainWrapper = nullptr;
};

}  // namespace shed_test
