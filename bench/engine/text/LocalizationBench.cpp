// The string tables: loading the shipped files at start-up, a language switch with a screenful of live
// references, and one lookup.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/text/LocalizedString.h"

namespace {

// Times three uses of the text tables: loading the whole directory, changing the locale while many
// references are subscribed, and looking up a single key. Each benchmark builds its own
// Localization, so none relies on another having run. The last two load before the timed loop and
// stop with an error if that fails.
const std::string TEXT_DIRECTORY = std::string(PEDALWING_SOURCE_DIR) + "/content/text";

void BM_LoadShippedTables(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Localization localization;
  for (auto _ : state) {
    const engine::LoadResult result = localization.LoadDirectory(TEXT_DIRECTORY);
    if (!result.ok) state.SkipWithError(result.errors.front().c_str());
  }
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMicrosecond);

// Every live reference re-translates and delivers its text (to a handler that keeps it, as a widget would).
void BM_SwitchLanguage(benchmark::State& state) {
  engine::Localization localization;
  localization.SetSystemLanguage("");
  if (!localization.LoadDirectory(TEXT_DIRECTORY).ok) return state.SkipWithError("the shipped tables do not load");
  const engine::StringTable* english = localization.FindTable("Texts", "en");
  std::vector<std::unique_ptr<engine::LocalizedString>> references;
  std::vector<std::string> shown(static_cast<size_t>(state.range(0)));
  const std::vector<std::string> keys = english->Keys();
  for (size_t i = 0; i < shown.size(); ++i) {
    // Keys repeat from the start once there are more references than keys. Each reference sits on
    // the heap, so its address stays the same while the vector grows.
    references.push_back(std::make_unique<engine::LocalizedString>("Texts", keys[i % keys.size()]));
    references.back()->SubscribeStringChanged([&shown, i](const std::string& text) { shown[i] = text; });
  }
  bool czech = false;
  for (auto _ : state) {
    // Flipping before the call makes the first pass select cs and the second de, so no two passes
    // in a row ask for the same locale.
    czech = !czech;
    localization.SetSelectedLocale(czech ? "cs" : "de");
    benchmark::DoNotOptimize(shown.front());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SwitchLanguage)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
  engine::Localization localization;
  if (!localization.LoadDirectory(TEXT_DIRECTORY).ok) return state.SkipWithError("the shipped tables do not load");
  localization.SetSelectedLocale("fr");
  for (auto _ : state) benchmark::DoNotOptimize(localization.GetString("Texts", "GAMEPLAY.RESTART"));
}
BENCHMARK(BM_GetString);

}  // namespace
