#pragma once
#include <filesystem>

namespace pedalwing {

// Where a run keeps what the player earns: the store and the analytics sink, always in the same place.
class PlayerData {
 public:
  // directory set: that folder. Otherwise the player's data folder, or, for runs that must leave the
  // player's records alone (screenshots, headless), memory only, with no analytics written anywhere.
  static void Open(const std::filesystem::path& directory, bool memoryOnlyByDefault);
  static void Close();
};

}  // namespace pedalwing
