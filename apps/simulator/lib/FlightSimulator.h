#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AssetRegistry;
class WorkerTasks;
}

namespace pedalwing {

enum class AttemptOutcome { Landed, Crashed, TimedOut };

// Who flies: the flight benchmark all the way, or the benchmark up to the propeller and then nobody.
enum class Pilot { Benchmark, HandsOff };

// What one attempt achieved. Distance and flight time are the records' measure of the attempt (from the last
// ground contact to the rear wheel, and the time in the air), also for crashes and timeouts.
struct AttemptResult {
  int attempt = 0;
  int32_t seed = 0;
  AttemptOutcome outcome = AttemptOutcome::TimedOut;
  // A landing that reached the level's completion distance: one that completes the game, or would have on a
  // store where it is not yet completed.
  bool completed = false;
  float distance = 0.0f;
  float flightTime = 0.0f;
  // The greatest height above the ground (m) before the attempt ended.
  float maxHeight = 0.0f;
  float painIndex = 0.0f;
  float gameSeconds = 0.0f;
  uint64_t trajectoryHash = 0;
};

// Flies attempts of the flight scene with the flight benchmark, headless. Every attempt gets a fresh engine and
// flight scene and is reset on its own seed, (seed + attempt - 1), so it flies the same whether it runs alone
// or after others in one process: the flight model's sway noise reads the game clock, and a scene carried on
// from earlier attempts would start each later one at another time. Records and unlocks go to the player store
// that is open (the caller opens it), so they accumulate over the attempts as in the game.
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

  // Attempt numbers count from 1. Sets error and returns a result with no outcome worth reading when the scene
  // cannot be built.
  AttemptResult FlyAttempt(int attempt);
  const std::string& Error() const { return error; }

 private:
  const engine::AssetRegistry& registry;
  Settings settings;
  std::string error;
  // One pool for every attempt's engine.
  std::shared_ptr<engine::WorkerTasks> tasks;
};

}  // namespace pedalwing
