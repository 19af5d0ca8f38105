/*
 * Keeps one unlocked tier index for each kind of component and answers every lock question from
 * it. A read goes through UnlockedIndex, which fills the cache from the store once and corrects
 * values out of range; a change goes through SetUnlockedIndex, which updates cache and store
 * together. Cache and UnlockedIndexKey map a kind to its field and its store key, so a new kind
 * needs an entry in both.
 */
#include "game/progress/DataManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/store/PlayerStore.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/progress/SO_ComponentUnlockingData.h"
#include "game/world/SO_EnvironmentPrefabs.h"
#include "game/world/SO_LevelData.h"

namespace game {
namespace {

using Kind = SO_BicycleComponent::Kind;

const std::string& UnlockedIndexKey(Kind kind) {
  switch (kind) {
    case Kind::Propeller: return Constants::KEY_UNLOCKED_PROPELLER_INDEX;
    case Kind::Chain: return Constants::KEY_UNLOCKED_CHAIN_INDEX;
    case Kind::Wings: return Constants::KEY_UNLOCKED_WINGS_INDEX;
  }
  // A value outside the enumerators falls back to the propeller, as it does in Cache, so key and
  // cached field still belong together.
  return Constants::KEY_UNLOCKED_PROPELLER_INDEX;
}

}  // namespace

void DataManager::Reflect(engine::TypeBuilder<DataManager>& type) {
  type.Field("LevelData", &DataManager::LevelData)
      .Field("EnvironmentPrefabs", &DataManager::EnvironmentPrefabs)
      .Field("BicycleConfiguration", &DataManager::BicycleConfiguration)
      .Field("ComponentsCatalog", &DataManager::ComponentsCatalog)
      .Field("ComponentUnlockingData", &DataManager::ComponentUnlockingData);
}

void DataManager::Awake() {
  if (!InitInstance(true)) return;
  PrefsManager::LoadBicycleComponents();
  // Only now: the loading itself must not write the store back.
  if (SO_BicycleConfiguration* configuration = BicycleConfiguration.Get()) configuration->IsGameplayConf = true;
}

// Returns a reference into the mutable fields, which lets the const getters fill them on first
// use.
int& DataManager::Cache(Kind kind) const {
  switch (kind) {
    case Kind::Propeller: return unlockedPropellerIndex;
    case Kind::Chain: return unlockedChainIndex;
    case Kind::Wings: return unlockedWingsIndex;
  }
  return unlockedPropellerIndex;
}

int DataManager::UnlockedIndex(Kind kind) const {
  int& cache = Cache(kind);
  if (cache != -1) return cache;
  const std::string& key = UnlockedIndexKey(kind);
  int value = PrefsManager::GetInt(key);
  // A damaged entry must neither lock the first tier nor claim tiers that do not exist.
  if (value < 0) {
    engine::Log::Warning(fmt::format("Stored \"{}\" is negative ({}); it reads as 0", key, value));
    value = 0;
  }
  if (const SO_BicycleComponentsCatalog* catalog = ComponentsCatalog.Get()) {
    // With four tiers the last index is 3, so a stored 7 reads as 3. An empty list gives -1 and
    // sets no upper limit.
    const int last = static_cast<int>(catalog->ListOf(kind).size()) - 1;
    if (last >= 0 && value > last) {
      engine::Log::Warning(
          fmt::format("Stored \"{}\" ({}) is past the catalog's last tier; it reads as {}", key, value, last));
      value = last;
    }
  }
  // The corrected value goes to the cache only; reading does not write to the store.
  cache = value;
  return cache;
}

void DataManager::SetUnlockedIndex(Kind kind, int value) {
  int& cache = Cache(kind);
  // An unchanged index costs no write. Before the first read the cache holds -1, so setting any
  // real tier then is saved.
  if (cache == value) return;
  cache = value;
  PrefsManager::SaveInt(UnlockedIndexKey(kind), value);
}

int DataManager::UnlockedPropellerIndex() const { return UnlockedIndex(Kind::Propeller); }
int DataManager::UnlockedChainIndex() const { return UnlockedIndex(Kind::Chain); }
int DataManager::UnlockedWingsIndex() const { return UnlockedIndex(Kind::Wings); }
void DataManager::SetUnlockedPropellerIndex(int value) { SetUnlockedIndex(Kind::Propeller, value); }
void DataManager::SetUnlockedChainIndex(int value) { SetUnlockedIndex(Kind::Chain, value); }
void DataManager::SetUnlockedWingsIndex(int value) { SetUnlockedIndex(Kind::Wings, value); }

// Overwrites the index even with a lower one, which would lock the higher tiers again. Check
// IsComponentUnlocked first, as BicycleRecords does.
void DataManager::UnlockComponent(const SO_BicycleComponent* component) {
  if (!component) return;
  if (const std::optional<Kind> kind = component->GetKind()) SetUnlockedIndex(*kind, component->index);
}

// Tiers are cumulative: an unlocked index of 2 covers components 0, 1 and 2. A null component or
// one without a kind counts as locked.
bool DataManager::IsComponentUnlocked(const SO_BicycleComponent* component) const {
  if (!component) return false;
  const std::optional<Kind> kind = component->GetKind();
  return kind && UnlockedIndex(*kind) >= component->index;
}

bool DataManager::IsUnlockedAllComponents() const {
  const SO_BicycleComponentsCatalog* catalog = ComponentsCatalog.Get();
  if (!catalog) return false;
  for (const Kind kind : {Kind::Propeller, Kind::Chain, Kind::Wings}) {
    // Four tiers are all unlocked at index 3, hence the added one.
    if (static_cast<int>(catalog->ListOf(kind).size()) != UnlockedIndex(kind) + 1) return false;
  }
  return true;
}

// Index 0 is the starting tier, so three zeros mean that nothing has been earned yet.
bool DataManager::IsLockedAllComponents() const {
  return UnlockedPropellerIndex() == 0 && UnlockedChainIndex() == 0 && UnlockedWingsIndex() == 0;
}

}  // namespace game
