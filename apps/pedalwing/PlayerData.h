#pragma once
#include <filesystem>
#include <optional>

namespace pedalwing {

// Where a run keeps what the player earns: the store and the analytics sink, always in the same place.
class PlayerData {
 public:
  // directory set: that folder. Otherwise the player's data folder, or, for runs that must leave the
  // player's records alone (screenshots, headless), memory only, with no analytics written anywhere.
  // quality set: that graphics quality level goes into the store, where the game keeps the player's choice.
  static void Open(const std::filesystem::path& directory, bool memoryOnlyByDefault, std::optional<int> quality);
  static void Close();
};

}  // namespace pedalwing
