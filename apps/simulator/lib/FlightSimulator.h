#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/replay/AttemptResult.h"

namespace engine {
class AssetRegistry;
class KeyValueStore;
class WorkerTasks;
}  // namespace engine

namespace game {
struct Replay;
}

namespace pedalwing {

using AttemptOutcome = game::AttemptOutcome;
using AttemptResult = game::AttemptResult;

// Who flies: the flight benchmark all the way, or the benchmark up to the propeller and then nobody.
enum class Pilot { Benchmark, HandsOff };

// Flies attempts of the flight scene with the flight benchmark, headless. Every attempt gets a fresh engine and
// flight scene and is reset on its own seed, (seed + attempt - 1), so it flies the same whether it runs alone
// or after others in one process: the flight model's sway noise reads the game clock, and a scene carried on
// from earlier attempts would start each later one at another time. For the same reason every attempt starts
// from the player store as it was at the first attempt (the caller opens it): each flies against its own
// memory copy, so what one attempt records (a new best distance, an unlock) cannot change how a later one
// ends, and the store itself is left as it was (between attempts a copy of the run's first store is open).
class FlightSimulator {
 public:
  static constexpr const char* BENCHMARK_PREFAB = "prefabs/bicycle/FlightBenchmark";
  // An attempt that neither lands nor ends in a crash by then has timed out.
  static constexpr float DEFAULT_ATTEMPT_SECONDS = 300.0f;

  struct Settings {
    int32_t seed = 1;
    // Component ids to fit; empty keeps the stored choice.
    std::string propeller;
    std::string chain;
    std::string wings;
    Pilot pilot = Pilot::Benchmark;
    float attemptSeconds = DEFAULT_ATTEMPT_SECONDS;
  };

  FlightSimulator(const engine::AssetRegistry& registry, Settings settings);

  // Empty when the content has what the simulator needs (the catalog, the benchmark); otherwise what is missing.
  std::string CheckContent() const;
  // Empty when every id names a component of its kind in the catalog; otherwise why not, naming the id and the
  // valid ids of that kind.
  std::string CheckSettings() const;
  static int32_t AttemptSeed(int32_t seed, int attempt);
  // "benchmark" and "hands-off", as the command line names them.
  static const char* PilotName(Pilot pilot);
  // False for a name that is neither.
  static bool ParsePilot(const std::string& name, Pilot& pilot);

  // Takes the player store that is open now as the one every attempt starts from (the first attempt does it
  // otherwise), leaving a memory copy open in its place: from then on nothing reaches the store's file.
  void CaptureStore();

  // Attempt numbers count from 1. Sets error and returns a result with no outcome worth reading when the scene
  // cannot be built. With recorded, the attempt is recorded there as a replay (the caller names the content).
  AttemptResult FlyAttempt(int attempt, game::Replay* recorded = nullptr);
  // Flies a replay again, on the store and the clock it recorded, with its controls in place of a pilot. Sets
  // error when the content cannot build the flight or the replay's frames do not fit its steps.
  AttemptResult FlyReplay(const game::Replay& replay);
  const std::string& Error() const { return error; }

 private:
  void RestoreStore() const;

  const engine::AssetRegistry& registry;
  Settings settings;
  std::string error;
  // One pool for every attempt's engine.
  std::shared_ptr<engine::WorkerTasks> tasks;
  // The store every attempt starts from.
  std::shared_ptr<const engine::KeyValueStore> initialStore;
};

}  // namespace pedalwing
