/*
 * Opens the player's store and the analytics service for a run, and closes the store at its end.
 * An explicit directory wins over the memory-only default.
 */
#include "apps/pedalwing/PlayerData.h"

#include <memory>

#include "engine/services/AnalyticsService.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/PlayerStore.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"

namespace pedalwing {

void PlayerData::Open(const std::filesystem::path& directory, bool memoryOnlyByDefault, std::optional<int> quality) {
  std::filesystem::path analytics = directory;
  if (!directory.empty()) {
    engine::PlayerStore::Open(directory);
  } else if (!memoryOnlyByDefault) {
    engine::PlayerStore::Open();
    // If no folder can be resolved, the analytics path becomes empty, as it is for memory-only
    // runs.
    analytics = engine::DataDirectory::Resolve().value_or("");
  } else {
    engine::PlayerStore::Use(std::make_shared<engine::KeyValueStore>());
  }
  engine::AnalyticsService::SetShared(std::make_shared<engine::AnalyticsService>(analytics));
  // Must follow the opening above, because the level is written into that store.
  if (quality) game::PrefsManager::SaveInt(game::Constants::KEY_GRAPHICS_QUALITY, *quality);
}

void PlayerData::Close() {
  if (engine::PlayerStore::IsOpen()) engine::PlayerStore::Close();
}

}  // namespace pedalwing
