/*
 * Checks how fitted bicycle parts and unlock levels travel between the player store, DataManager
 * and a bicycle configuration. The fixture opens the store in a temporary directory and fills a
 * small catalog; a test plants store values, reopens the store, activates a manager and compares
 * the configuration, the store and the captured log. Stored values have to be in place before the
 * manager's object is activated, because that is when the parts are loaded. The manager works on
 * pointers to the fixture's catalog and to a configuration owned by the fixture or the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/PlayerStore.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/core/Constants.h"
#include "game/progress/DataManager.h"
#include "game/progress/PrefsManager.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::LogLevel;
using engine::PlayerStore;
using game::Constants;
using game::DataManager;
using game::PrefsManager;
using game::SO_BicycleComponent;
using game::SO_BicycleComponentsCatalog;
using game::SO_BicycleConfiguration;

// A catalog of four propellers, three wings and two chain wheels, made in code.
class DataManagerTest : public testing_support::HeadlessFixture {
 protected:
  // Ids count tiers from 1 and indexes count from 0, so "PropellerT3" has index 2. The unlock
  // indexes in the store follow the second count.
  void SetUp() override {
    PlayerStore::Open(directory.Path());
    for (int i = 0; i < 4; ++i) Add(catalog.propellers, "PropellerT" + std::to_string(i + 1), i);
    for (int i = 0; i < 3; ++i) Add(catalog.wings, "WingsT" + std::to_string(i + 1), i);
    for (int i = 0; i < 2; ++i) Add(catalog.chainWheels, "ChainT" + std::to_string(i + 1), i);
  }
  // The base fixture goes first, so the store is still open while it tears down.
  void TearDown() override {
    HeadlessFixture::TearDown();
    PlayerStore::Close();
  }

  // The list gets a plain pointer while `components` keeps the ownership. The pointer is taken
  // before the move, which leaves the local one null, and it stays valid when the vector grows
  // because only the owning pointers are moved.
  void Add(SO_BicycleComponentsCatalog::ComponentList& list, std::string id, int index) {
    auto component = std::make_unique<SO_BicycleComponent>();
    component->id = std::move(id);
    component->index = index;
    list.push_back(component.get());
    components.push_back(std::move(component));
  }
  // Position in the list and the component's own index agree, because SetUp adds them in order.
  SO_BicycleComponent* Component(const SO_BicycleComponentsCatalog::ComponentList& list, int index) {
    return list[index].Get();
  }

  // As the start-up scene's loader makes it: fields set, then the object activated.
  DataManager& CreateManager(SO_BicycleConfiguration& bicycle) {
    engine::SceneObject& object = Create("DataManager", nullptr, false);
    DataManager& manager = object.AddComponent<DataManager>();
    manager.BicycleConfiguration = &bicycle;
    manager.ComponentsCatalog = &catalog;
    // Loading happens inside this call: tests read the configuration right after it without
    // stepping a frame.
    object.SetActive(true);
    return manager;
  }
  // A new run on the same store file.
  void Restart() { PlayerStore::Open(directory.Path()); }

  testing_support::TempDirectory directory;
  // Declared before the catalog, so the components are destroyed after the lists that point to
  // them.
  std::vector<std::unique_ptr<SO_BicycleComponent>> components;
  SO_BicycleComponentsCatalog catalog;
  SO_BicycleConfiguration configuration;
};

// With nothing stored, each kind falls back to entry 0 of its list. A component counts as unlocked
// when its index is not above its kind's unlocked index, so at 0 the wings of index 0 are usable
// and those of index 1 are not.
TEST_F(DataManagerTest, AFreshInstallFitsTheFirstComponentsWithEverythingButTierOneLocked) {
  const DataManager& manager = CreateManager(configuration);
  EXPECT_EQ(DataManager::Instance(), &manager);
  EXPECT_TRUE(configuration.IsGameplayConf);
  EXPECT_EQ(configuration.Propeller(), Component(catalog.propellers, 0));
  EXPECT_EQ(configuration.Wings(), Component(catalog.wings, 0));
  EXPECT_EQ(configuration.ChainWheel(), Component(catalog.chainWheels, 0));
  // Loading is not a choice of the player: nothing was written back.
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_PROPELLER));
  EXPECT_FALSE(PlayerStore::Current().HasPendingChanges());

  EXPECT_EQ(manager.UnlockedPropellerIndex(), 0);
  EXPECT_EQ(manager.UnlockedChainIndex(), 0);
  EXPECT_EQ(manager.UnlockedWingsIndex(), 0);
  // True although tier 1 is usable: it means that nothing beyond tier 1 has been unlocked.
  EXPECT_TRUE(manager.IsLockedAllComponents());
  EXPECT_FALSE(manager.IsUnlockedAllComponents());
  EXPECT_TRUE(manager.IsComponentUnlocked(Component(catalog.wings, 0)));
  EXPECT_FALSE(manager.IsComponentUnlocked(Component(catalog.wings, 1)));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(DataManagerTest, StoredChoicesAreFittedAndLaterSwapsAreStoredAtOnce) {
  PrefsManager::SaveString(Constants::KEY_PROPELLER, "PropellerT3");
  PrefsManager::SaveString(Constants::KEY_WINGS, "WingsT2");
  // The stored choices need these: PropellerT3 has index 2 and WingsT2 has index 1, and with the
  // indexes left at 0 both would be refused as not unlocked.
  PrefsManager::SaveInt(Constants::KEY_UNLOCKED_PROPELLER_INDEX, 2);
  PrefsManager::SaveInt(Constants::KEY_UNLOCKED_WINGS_INDEX, 1);
  Restart();
  CreateManager(configuration);
  EXPECT_EQ(configuration.Propeller(), Component(catalog.propellers, 2));
  EXPECT_EQ(configuration.Wings(), Component(catalog.wings, 1));
  EXPECT_EQ(configuration.ChainWheel(), Component(catalog.chainWheels, 0));

  configuration.SetChainWheel(Component(catalog.chainWheels, 1));
  // Checked before the restart, because reopening the store writes pending changes out itself and
  // would hide a missing flush.
  EXPECT_FALSE(PlayerStore::Current().HasPendingChanges());
  configuration.SetPropeller(Component(catalog.propellers, 0));
  PrefsManager::SaveWingsComponent();  // what the setter's save does for the wings
  Restart();
  EXPECT_EQ(PlayerStore::GetString(Constants::KEY_CHAIN), "ChainT2");
  EXPECT_EQ(PlayerStore::GetString(Constants::KEY_PROPELLER), "PropellerT1");
  EXPECT_EQ(PlayerStore::GetString(Constants::KEY_WINGS), "WingsT2");
}

// What a damaged or outdated store can hold for the fitted components: the kind's first entry, with a warning.
TEST_F(DataManagerTest, AStoredIdTheCatalogDoesNotHoldOrThatIsNotUnlockedFitsTheFirstEntryWithAWarning) {
  struct Case {
    const char* what;
    std::function<void()> store;
    // Set where the id is in the catalog but its tier is too high; those rows expect the exact
    // lock message, the others just some warning.
    bool locked = false;
  };
  const std::vector<Case> cases = {
      {"a tier not unlocked", [] { PlayerStore::SetString(Constants::KEY_PROPELLER, "PropellerT3"); }, true},
      {"a tier above the unlocked one",
       [] {
         // PropellerT3 has index 2, one above the unlocked index of 1 stored next.
         PlayerStore::SetString(Constants::KEY_PROPELLER, "PropellerT3");
         PlayerStore::SetInt(Constants::KEY_UNLOCKED_PROPELLER_INDEX, 1);
       },
       true},
      {"an id of a removed tier", [] { PlayerStore::SetString(Constants::KEY_PROPELLER, "PropellerT9"); }},
      {"an id of another kind", [] { PlayerStore::SetString(Constants::KEY_PROPELLER, "WingsT2"); }},
      {"another case", [] { PlayerStore::SetString(Constants::KEY_PROPELLER, "propellert2"); }},
      {"an empty string", [] { PlayerStore::SetString(Constants::KEY_PROPELLER, ""); }},
      {"an int", [] { PlayerStore::SetInt(Constants::KEY_PROPELLER, 2); }},
  };
  for (const Case& badCase : cases) {
    SCOPED_TRACE(badCase.what);
    // Without this the unlocked index of 1 from the second row would carry over into the later
    // ones.
    PlayerStore::DeleteAll();
    badCase.store();
    PlayerStore::Flush();
    Restart();
    log.Clear();
    // A new configuration has no propeller, so the first entry found below was fitted by this
    // row's load.
    SO_BicycleConfiguration fresh;
    engine::SceneObject& object = Create("DataManager", nullptr, false);
    DataManager& manager = object.AddComponent<DataManager>();
    manager.BicycleConfiguration = &fresh;
    manager.ComponentsCatalog = &catalog;
    object.SetActive(true);
    EXPECT_EQ(fresh.Propeller(), Component(catalog.propellers, 0));
    EXPECT_GE(log.Texts(LogLevel::Warning).size(), 1u);
    if (badCase.locked) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning,
                               "Stored \"DATA.PROPELLER\" names \"PropellerT3\", which is not unlocked; fitting "
                               "\"PropellerT1\""));
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    // The object must be gone before the next row, or its manager would still be the instance and
    // the next one would remove itself without loading.
    engine->DestroyImmediate(object);
  }
}

TEST_F(DataManagerTest, ASecondManagerRemovesItselfAndLoadsNothing) {
  PrefsManager::SaveString(Constants::KEY_PROPELLER, "PropellerT2");
  const DataManager& first = CreateManager(configuration);
  SO_BicycleConfiguration other;
  CreateManager(other);
  // Gives the duplicate's removal a frame to take effect.
  StepFrames(1);
  EXPECT_EQ(DataManager::Instance(), &first);
  EXPECT_EQ(other.Propeller(), nullptr);
  EXPECT_FALSE(other.IsGameplayConf);
  // Both objects carry this name, so finding none also shows that the first manager's object is
  // not in the active scene.
  EXPECT_EQ(ActiveScene().Find("DataManager"), nullptr) << "the duplicate's object is gone";
}

TEST_F(DataManagerTest, UnlockingRaisesTheKindsIndexAndStoresItAtOnce) {
  DataManager& manager = CreateManager(configuration);
  // Setting an index to its current value writes nothing.
  manager.SetUnlockedWingsIndex(manager.UnlockedWingsIndex());
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_UNLOCKED_WINGS_INDEX));

  // One unlock covers the lower tiers too: the index goes from 0 straight to 2, which makes index
  // 1 usable and leaves 3 locked.
  manager.UnlockComponent(Component(catalog.propellers, 2));
  EXPECT_EQ(manager.UnlockedPropellerIndex(), 2);
  EXPECT_FALSE(PlayerStore::Current().HasPendingChanges());
  EXPECT_TRUE(manager.IsComponentUnlocked(Component(catalog.propellers, 1)));
  EXPECT_FALSE(manager.IsComponentUnlocked(Component(catalog.propellers, 3)));
  EXPECT_FALSE(manager.IsLockedAllComponents());

  // Index 0 would pass for a known kind, so it is the id that gets this one refused.
  SO_BicycleComponent rudder;
  rudder.id = "RudderT2";
  rudder.index = 0;
  manager.UnlockComponent(&rudder);
  EXPECT_FALSE(manager.IsComponentUnlocked(&rudder)) << "an id of no known kind is never unlocked";
  EXPECT_FALSE(manager.IsComponentUnlocked(nullptr));

  // All unlocked means that each kind has reached the last entry of its list: 3 of four
  // propellers, 2 of three wings and 1 of two chain wheels.
  manager.UnlockComponent(Component(catalog.propellers, 3));
  manager.UnlockComponent(Component(catalog.wings, 2));
  EXPECT_FALSE(manager.IsUnlockedAllComponents()) << "the chain wheel is still at tier 1";
  manager.UnlockComponent(Component(catalog.chainWheels, 1));
  EXPECT_TRUE(manager.IsUnlockedAllComponents());

  Restart();
  EXPECT_EQ(PlayerStore::GetInt(Constants::KEY_UNLOCKED_PROPELLER_INDEX), 3);
  EXPECT_EQ(PlayerStore::GetInt(Constants::KEY_UNLOCKED_WINGS_INDEX), 2);
  EXPECT_EQ(PlayerStore::GetInt(Constants::KEY_UNLOCKED_CHAIN_INDEX), 1);

  // Comparing the unlocked index 1 with a last index of 0 - 1 = -1 would say yes, so an empty list
  // needs its own answer.
  catalog.chainWheels.clear();
  EXPECT_FALSE(manager.IsUnlockedAllComponents()) << "an empty list is never all unlocked";
}

// Numbers are clamped to the kind's list: -3 becomes 0 and 12 becomes 2, the last of three wings.
// The string "1" is not converted and reads as 0.
TEST_F(DataManagerTest, DamagedUnlockIndexesReadWithinTheCatalogWithAWarning) {
  PlayerStore::SetInt(Constants::KEY_UNLOCKED_PROPELLER_INDEX, -3);
  PlayerStore::SetInt(Constants::KEY_UNLOCKED_WINGS_INDEX, 12);
  PlayerStore::SetString(Constants::KEY_UNLOCKED_CHAIN_INDEX, "1");
  PlayerStore::Flush();
  Restart();
  const DataManager& manager = CreateManager(configuration);
  // No part ids are stored, so loading has not read the unlock indexes yet; the three warnings
  // come from the first reads below.
  log.Clear();
  EXPECT_EQ(manager.UnlockedPropellerIndex(), 0);
  EXPECT_TRUE(manager.IsComponentUnlocked(Component(catalog.propellers, 0))) << "tier 1 is always unlocked";
  EXPECT_EQ(manager.UnlockedWingsIndex(), 2);
  EXPECT_EQ(manager.UnlockedChainIndex(), 0);
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 3u);
  EXPECT_EQ(manager.UnlockedPropellerIndex(), 0);
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 3u) << "read once, then cached";
}

TEST_F(DataManagerTest, WithoutItsAssetsTheManagerLogsAnErrorAndLoadsNothing) {
  engine::SceneObject& object = Create("DataManager", nullptr, false);
  object.AddComponent<DataManager>();
  object.SetActive(true);
  // Comparing the whole list also shows that the error is logged just once.
  EXPECT_EQ(
      log.Texts(LogLevel::Error),
      std::vector<std::string>{"Loading the bicycle components: there is no DataManager with a bicycle configuration"});
}

}  // namespace
