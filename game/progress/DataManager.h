#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/core/Singleton.h"

namespace game {

class SO_ComponentUnlockingData;
class SO_EnvironmentPrefabs;
class SO_LevelData;

// Holds the game's authored data for the whole run and owns the unlock progress. Kept across scene loads; a
// second one removes itself and loads nothing. When it registers it fits the stored components to the
// gameplay configuration, which from then on saves every swap at once.
//
// A component of tier index k is unlocked when its kind's unlocked index is at least k, so tier 0 always is.
// The unlocked indexes are read from the store on first use and written (and flushed) on every change.
class DataManager : public Singleton<DataManager> {
 public:
  engine::Ref<SO_LevelData> LevelData;
  engine::Ref<SO_EnvironmentPrefabs> EnvironmentPrefabs;
  engine::Ref<SO_BicycleConfiguration> BicycleConfiguration;
  engine::Ref<SO_BicycleComponentsCatalog> ComponentsCatalog;
  engine::Ref<SO_ComponentUnlockingData> ComponentUnlockingData;

  static void Reflect(engine::TypeBuilder<DataManager>& type);
  std::string TypeName() const override { return "DataManager"; }
  void Awake() override;

  int UnlockedPropellerIndex() const;
  int UnlockedChainIndex() const;
  int UnlockedWingsIndex() const;
  void SetUnlockedPropellerIndex(int value);
  void SetUnlockedChainIndex(int value);
  void SetUnlockedWingsIndex(int value);

  // Sets the unlocked index of the component's kind to its index; an id of no known kind changes nothing.
  void UnlockComponent(const SO_BicycleComponent* component);
  bool IsComponentUnlocked(const SO_BicycleComponent* component) const;
  // Every kind's last catalog entry is unlocked; false for a kind with an empty list.
  bool IsUnlockedAllComponents() const;
  bool IsLockedAllComponents() const;

 private:
  int UnlockedIndex(SO_BicycleComponent::Kind kind) const;
  void SetUnlockedIndex(SO_BicycleComponent::Kind kind, int value);
  int& Cache(SO_BicycleComponent::Kind kind) const;

  // -1: not read from the store yet.
  mutable int unlockedPropellerIndex = -1;
  mutable int unlockedChainIndex = -1;
  mutable int unlockedWingsIndex = -1;
};

}  // namespace game
