// What the player waits for: one flush after a single change (the game flushes after most writes) and opening
// the store at start, quick check included. The file holds what a played game holds: every preference key and
// the achievement and leaderboard rows beside them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteDatabase.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder in the system temp folder, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "pedalwing-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  fs::path path;
};

void FillLikeAPlayedGame(const fs::path& file) {
  engine::KeyValueStore store(file);
  for (int i = 0; i < 10; ++i) store.SetInt("INT.KEY." + std::to_string(i), i);
  for (int i = 0; i < 3; ++i) store.SetFloat("FLOAT.KEY." + std::to_string(i), 12.5f * static_cast<float>(i));
  for (int i = 0; i < 6; ++i) store.SetString("STRING.KEY." + std::to_string(i), "PropellerT" + std::to_string(i));
  store.Flush();
  engine::SqliteDatabase* database = store.Database();
  database->Execute(
      "CREATE TABLE achievements (id TEXT PRIMARY KEY NOT NULL, unlocked_at_ms INTEGER NOT NULL) WITHOUT ROWID;"
      "CREATE TABLE leaderboard_scores (id TEXT PRIMARY KEY NOT NULL, best_score INTEGER NOT NULL, "
      "posted_at_ms INTEGER NOT NULL) WITHOUT ROWID;");
  for (int i = 0; i < 13; ++i) {
    auto insert = database->Prepare("INSERT INTO achievements VALUES (?1, ?2)");
    insert.BindText(1, "achievement_" + std::to_string(i));
    insert.BindInt64(2, 1700000000000 + i);
    insert.Step();
  }
  for (int i = 0; i < 3; ++i) {
    auto insert = database->Prepare("INSERT INTO leaderboard_scores VALUES (?1, ?2, ?3)");
    insert.BindText(1, "leaderboard_" + std::to_string(i));
    insert.BindInt64(2, 10000 * i);
    insert.BindInt64(3, 1700000000000 + i);
    insert.Step();
  }
}

void BM_FlushOneChangedKey(benchmark::State& state) {
  ScratchFolder folder;
  const fs::path file = folder.path / "store.db";
  FillLikeAPlayedGame(file);
  engine::KeyValueStore store(file);
  int counter = 0;
  for (auto _ : state) {
    store.SetInt("INT.KEY.3", ++counter);
    if (!store.Flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_FlushOneChangedKey)->Unit(benchmark::kMillisecond);

// Opening only: the close that checkpoints the journal happens outside the timed part, as it does at quit.
void BM_OpenStore(benchmark::State& state) {
  ScratchFolder folder;
  const fs::path file = folder.path / "store.db";
  FillLikeAPlayedGame(file);
  for (auto _ : state) {
    auto store = std::make_unique<engine::KeyValueStore>(file);
    benchmark::DoNotOptimize(store->GetInt("INT.KEY.3"));
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

}  // namespace
