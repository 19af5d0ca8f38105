/*
 * Keeps the player's settings, records and bicycle choice in the PlayerStore and brings stored
 * choices back into the running game. Nothing is cached here: reads go to the store, and the
 * component and language functions also work on the DataManager's configuration and the current
 * Localization. On loading, a stored component id is resolved against the catalog and the unlock
 * state before it is fitted. Saving a component goes the other way, from what the configuration
 * has fitted to its id. Values that cannot be used are replaced by a default at the moment of
 * reading.
 */
#include "game/progress/PrefsManager.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/store/PlayerStore.h"
#include "engine/text/Localization.h"
#include "game/core/Constants.h"
#include "game/progress/DataManager.h"

namespace game {
namespace {

using engine::PlayerStore;
using engine::StoreValueType;

// The records only ever grow from 0; a negative one can only come from a damaged or edited store.
bool IsRecordKey(std::string_view key) {
  // Only these three keys get the negative check in GetFloat, so a new record needs its key added
  // here to be covered.
  return key == Constants::KEY_BEST_DISTANCE || key == Constants::KEY_BEST_TIME ||
         key == Constants::KEY_BEST_PAIN_INDEX;
}

using Kind = SO_BicycleComponent::Kind;

// The stored choice of a kind, or its first catalog entry when there is none, the catalog no longer holds it
// or it is not unlocked (a stale or edited store: the bench only ever fits unlocked parts).
SO_BicycleComponent* LoadComponent(const DataManager& data, const SO_BicycleComponentsCatalog& catalog, Kind kind,
                                   const std::string& key) {
  // Nothing stored is no fault, so this path falls back without a warning.
  if (!PlayerStore::HasKey(key)) return catalog.First(kind);
  const std::string id = PlayerStore::GetString(key);
  SO_BicycleComponent* component = catalog.Find(kind, id);
  // The null test comes first because an unknown id gives no component to ask about. A locked
  // component stays non-null, which is how the warning below tells the two cases apart.
  if (component && data.IsComponentUnlocked(component)) return component;
  SO_BicycleComponent* fallback = catalog.First(kind);
  // A kind without a first entry puts "nothing" in the message, and null is then returned to the
  // caller.
  const std::string fitted = fallback ? fallback->id : std::string("nothing");
  if (component) {
    engine::Log::Warning(
        fmt::format("Stored \"{}\" names \"{}\", which is not unlocked; fitting \"{}\"", key, id, fitted));
  } else {
    engine::Log::Warning(
        fmt::format("Stored \"{}\" names no component of the catalog (\"{}\"); fitting \"{}\"", key, id, fitted));
  }
  return fallback;
}

// The DataManager's configuration, or null with an error naming what is missing.
SO_BicycleConfiguration* GameplayConfiguration(const char* operation) {
  const DataManager* manager = DataManager::Instance();
  // A missing manager and a manager without a configuration end in the same null and the same
  // error.
  SO_BicycleConfiguration* configuration = manager ? manager->BicycleConfiguration.Get() : nullptr;
  if (!configuration) {
    engine::Log::Error(fmt::format("{}: there is no DataManager with a bicycle configuration", operation));
  }
  return configuration;
}

void SaveComponentId(const std::string& key, const SO_BicycleComponent* component) {
  // With nothing fitted the stored id stays as it was; it is not erased.
  if (component) PrefsManager::SaveString(key, component->id);
}

// Shared by SaveBool, SaveInt and the default that LoadAudioState writes.
void Set(std::string_view key, int value) {
  PlayerStore::SetInt(key, value);
  PlayerStore::Flush();
}

}  // namespace

void PrefsManager::SaveBool(std::string_view key, bool value) { Set(key, value ? 1 : 0); }

bool PrefsManager::GetBool(std::string_view key) {
  if (!PlayerStore::HasKey(key)) return false;
  const int value = PlayerStore::GetInt(key);
  // A stored int of 2 warns and reads as false. The type test keeps the message to real ints,
  // since an entry of another type has no int value worth quoting.
  if (value != 0 && value != 1 && PlayerStore::Current().TypeOf(key) == StoreValueType::Int) {
    engine::Log::Warning(fmt::format("Stored value {} of \"{}\" is not a bool; it reads as false", value, key));
  }
  return value == 1;
}

void PrefsManager::SaveString(std::string_view key, std::string_view value) {
  PlayerStore::SetString(key, value);
  PlayerStore::Flush();
}

void PrefsManager::SaveInt(std::string_view key, int value) { Set(key, value); }

void PrefsManager::SaveFloat(std::string_view key, float value) {
  PlayerStore::SetFloat(key, value);
  PlayerStore::Flush();
}

std::string PrefsManager::GetString(std::string_view key) { return PlayerStore::GetString(key); }

int PrefsManager::GetInt(std::string_view key) { return PlayerStore::GetInt(key); }

float PrefsManager::GetFloat(std::string_view key) {
  const float value = PlayerStore::GetFloat(key);
  // This has to come before the sign test: NaN compares false with everything, so value < 0 would
  // let it through.
  if (!std::isfinite(value)) {
    engine::Log::Warning(fmt::format("Stored value of \"{}\" is not a finite number; it reads as 0", key));
    return 0.0f;
  }
  // For example, -3.5 under KEY_BEST_DISTANCE reads as 0, while -3.5 under a key that is not a
  // record is returned unchanged. The store itself is not corrected, so the warning returns with
  // each read.
  if (value < 0.0f && IsRecordKey(key)) {
    engine::Log::Warning(fmt::format("Stored record \"{}\" is negative ({}); it reads as 0", key, value));
    return 0.0f;
  }
  return value;
}

void PrefsManager::DeleteKey(std::string_view key) { PlayerStore::DeleteKey(key); }

void PrefsManager::LoadBicycleComponents() {
  SO_BicycleConfiguration* configuration = GameplayConfiguration("Loading the bicycle components");
  if (!configuration) return;
  // Instance() can be dereferenced here because a non-null configuration can only have come from
  // an existing manager.
  const DataManager& data = *DataManager::Instance();
  const SO_BicycleComponentsCatalog* catalog = data.ComponentsCatalog.Get();
  if (!catalog) {
    engine::Log::Error("Loading the bicycle components: the DataManager has no components catalog");
    return;
  }
  // Each kind is resolved on its own, so a stale wings id does not disturb the stored propeller or
  // chain wheel.
  configuration->SetPropeller(LoadComponent(data, *catalog, Kind::Propeller, Constants::KEY_PROPELLER));
  configuration->SetChainWheel(LoadComponent(data, *catalog, Kind::Chain, Constants::KEY_CHAIN));
  configuration->SetWings(LoadComponent(data, *catalog, Kind::Wings, Constants::KEY_WINGS));
}

// Takes no component: it stores whatever is fitted at the time of the call, so a new choice must
// be set on the configuration first. The wings and chain versions work the same way.
void PrefsManager::SavePropellerComponent() {
  if (const SO_BicycleConfiguration* configuration = GameplayConfiguration("Saving the propeller")) {
    SaveComponentId(Constants::KEY_PROPELLER, configuration->Propeller());
  }
}

void PrefsManager::SaveWingsComponent() {
  if (const SO_BicycleConfiguration* configuration = GameplayConfiguration("Saving the wings")) {
    SaveComponentId(Constants::KEY_WINGS, configuration->Wings());
  }
}

void PrefsManager::SaveChainComponent() {
  if (const SO_BicycleConfiguration* configuration = GameplayConfiguration("Saving the chain wheel")) {
    SaveComponentId(Constants::KEY_CHAIN, configuration->ChainWheel());
  }
}

Enums::QualityLevel PrefsManager::LoadGraphicsQuality() {
  return static_cast<Enums::QualityLevel>(
      PlayerStore::GetInt(Constants::KEY_GRAPHICS_QUALITY, static_cast<int>(Enums::QualityLevel::Medium)));
}

bool PrefsManager::LoadAudioState(std::string_view key) {
  const std::optional<StoreValueType> type = PlayerStore::Current().TypeOf(key);
  // Sound is on until the player turns it off; an entry of another type cannot say otherwise, so it is
  // replaced by the default rather than read as "off".
  if (type != StoreValueType::Int) {
    // A missing key has no type and takes the default silently; only an entry of the wrong type is
    // worth a warning.
    if (type) {
      engine::Log::Warning(fmt::format("Stored value of \"{}\" is not a bool; sound stays on", key));
    }
    // Writing the default back means the next call finds an int and neither warns nor writes
    // again.
    Set(key, 1);
  }
  // An int is stored by now. Any int but 1 means off, so a stray 2 silences the sound without a
  // warning.
  return PlayerStore::GetInt(key) == 1;
}

void PrefsManager::LoadLocalization() {
  const std::string name = GetString(Constants::KEY_LOCALIZATION);
  if (name.empty()) return;
  engine::Localization& localization = engine::Localization::Current();
  for (const engine::Locale& locale : localization.AvailableLocales()) {
    // The stored text is the locale's name, but the service is switched by the locale's code,
    // hence the search.
    if (locale.name == name) {
      localization.SetSelectedLocale(locale.code);
      return;
    }
  }
  // There may be no selected locale, in which case the message says "none".
  const engine::Locale* selected = localization.SelectedLocale();
  engine::Log::Warning(fmt::format("Stored \"{}\" names no language the game offers (\"{}\"); keeping \"{}\"",
                                   Constants::KEY_LOCALIZATION, name, selected ? selected->name : std::string("none")));
}

void PrefsManager::SaveLocalization(const engine::Locale& locale) {
  // LoadLocalization compares this same field, so the two must change together.
  SaveString(Constants::KEY_LOCALIZATION, locale.name);
}

}  // namespace game
