#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/anim/AnimationTypes.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/core/Constants.h"
#include "game/core/ContentTypes.h"
#include "game/progress/DataManager.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDirectory.h"

namespace shed_test {

inline std::filesystem::path ContentDirectory() {
  const char* source = std::getenv("PEDALWING_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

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

  // A new run on the same store file.
  void ReopenStore() { engine::PlayerStore::Open(storeDirectory.Path()); }

  testing_support::TempDirectory storeDirectory;
  engine::AssetRegistry registry;
  game::SO_BicycleComponentsCatalog* catalog = nullptr;
  game::SO_BicycleConfiguration* configuration = nullptr;
};

}  // namespace shed_test
