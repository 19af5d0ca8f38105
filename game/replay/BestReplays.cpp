/*
 * Keeps one replay file per outcome that has a best and decides when a new replay replaces it.
 * FileFor picks the file from the outcome, Beats reads the replay kept there and compares the two,
 * and Offer writes only after Beats has said yes. Nothing is cached, so each decision reads the
 * file again.
 */
#include "game/replay/BestReplays.h"

#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerStore.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayFile.h"

namespace game {

std::filesystem::path BestReplays::Folder() {
  if (!engine::PlayerStore::IsOpen()) return {};
  const engine::KeyValueStore& store = engine::PlayerStore::Current();
  if (!store.IsPersistent()) return {};
  return store.FilePath().parent_path();
}

std::filesystem::path BestReplays::FileFor(const std::filesystem::path& folder, const Replay& replay) {
  switch (replay.result.outcome) {
    case AttemptOutcome::Landed: return folder / BEST_LANDED;
    case AttemptOutcome::Crashed: return folder / BEST_CRASH;
    case AttemptOutcome::TimedOut: return {};
  }
  return {};
}

bool BestReplays::Beats(const std::filesystem::path& folder, const Replay& replay) {
  const std::filesystem::path file = FileFor(folder, replay);
  // A timed out replay has no file, so it never beats anything.
  if (file.empty()) return false;
  Replay kept;
  std::string ignored;
  // A missing or unreadable best is no best: a good replay takes its place.
  if (!ReplayFile::Read(file, kept, ignored)) return true;
  // Strictly greater, so a tie keeps the older replay.
  if (replay.result.outcome == AttemptOutcome::Landed) return replay.result.distance > kept.result.distance;
  return replay.result.painIndex > kept.result.painIndex;
}

bool BestReplays::Offer(const std::filesystem::path& folder, const Replay& replay, bool& kept, std::string& error) {
  kept = false;
  // The folder is tested first, since FileFor on an empty one would name a file in the working
  // directory. Not being kept is no failure: it returns true with kept false.
  if (folder.empty() || !Beats(folder, replay)) return true;
  if (!ReplayFile::Write(FileFor(folder, replay), replay, error)) return false;
  kept = true;
  return true;
}

}  // namespace game
