#pragma once
#include <filesystem>
#include <string>

namespace game {

struct Replay;

// The player's best landed flight (the longest) and best crash (the highest pain index), kept as replays
// beside the player's store, each file replaced all at once so that a crash mid-write leaves the previous
// best in place.
class BestReplays {
 public:
  static constexpr const char* BEST_LANDED = "best-landed.replay";
  static constexpr const char* BEST_CRASH = "best-crash.replay";

  // The folder of the player store's file; empty while the store keeps to memory (nothing is kept then).
  static std::filesystem::path Folder();
  // Where a replay of this outcome is kept in folder; empty for an outcome that is not kept (a timeout).
  static std::filesystem::path FileFor(const std::filesystem::path& folder, const Replay& replay);
  // True when replay beats the one kept in folder (or none is kept, or it cannot be read).
  static bool Beats(const std::filesystem::path& folder, const Replay& replay);
  // Keeps replay in folder when it beats the one kept there. False, with error, when the write failed (the
  // previous best is then still in place).
  static bool Offer(const std::filesystem::path& folder, const Replay& replay, bool& kept, std::string& error);
};

}  // namespace game
