#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/RandomStream.h"
#include "engine/core/Ref.h"
#include "game/replay/AttemptResult.h"
#include "game/replay/AttemptWatch.h"
#include "game/replay/Replay.h"

namespace engine {
class AssetRegistry;
class Engine;
class KeyValueStore;
}  // namespace engine

namespace game {

class Bicycle;
class ReplayRecorder;
class TrajectoryRecorder;

// One attempt of the flight flown from nothing, the way the simulator flies its attempts and a replay flies
// one again: the flight alone in the engine's fresh scene with its world asleep, the components fitted (the
// setters save the choice, as the build bench does), a first frame that starts everything (the pilots too),
// then the world woken and the bicycle reset the way the game resets it, on the attempt's random state, and
// frames until the attempt ends: at its landing, after a crash once the rider is up again (at the crash for a
// bicycle without a rider), or out of time.
//
// The caller owns the engine (and the player store the attempt reads), adds its pilot between Build and
// Start, and drives the frames. A run can record itself as a Replay.
class AttemptRun {
 public:
  struct Setup {
    int32_t seed = 0;
    // Drawn from by the reset; the build draws from the seed's state.
    engine::RandomState randomState;
    // Component ids to fit over the stored choice; empty keeps the stored one.
    std::string propeller;
    std::string chain;
    std::string wings;
    float attemptSeconds = 0.0f;
    // Set: the clock is moved here before the reset when it stands elsewhere (a replay made in the game).
    std::optional<std::pair<double, uint64_t>> clock;
    // Record the attempt as a replay (Recording()).
    bool record = false;
  };

  AttemptRun();
  ~AttemptRun();
  AttemptRun(const AttemptRun&) = delete;
  AttemptRun& operator=(const AttemptRun&) = delete;

  // Empty when the content has the flight; otherwise why not, and nothing is built.
  std::string Build(engine::Engine& engine, const engine::AssetRegistry& registry, const Setup& setup);
  Bicycle* Bike() const { return bike; }
  // The first frame; then afterFirstFrame (pilots that start switched off are switched on there), the reset,
  // and afterReset (a replay's pilot begins there).
  void Start(float frameSeconds, const std::function<void()>& afterFirstFrame = {},
             const std::function<void()>& afterReset = {});
  // Resets the bicycle again for a new attempt in the same scene, on this random state, the way the game's
  // restart resets it; the result and the recording start anew.
  void Reset(const engine::RandomState& randomState);
  void RunFrame(float seconds);
  bool Ended() const;
  bool OutOfTime() const { return watch.Watching() && Elapsed() >= setup.attemptSeconds; }
  bool Over() const { return Ended() || OutOfTime(); }
  float Elapsed() const;
  AttemptResult Result() const;
  // What was recorded so far (with Setup::record): the attempt's definition, its frames and its result; the
  // caller names the content and the pilot.
  Replay Recording() const;
  // For a replay: the attempt's definition.
  static Setup SetupOf(const Replay& replay);

 private:
  void ResetOn(const engine::RandomState& randomState);

  engine::Engine* engine = nullptr;
  Setup setup;
  Bicycle* bike = nullptr;
  engine::Ref<TrajectoryRecorder> trajectory;
  engine::Ref<ReplayRecorder> recorder;
  AttemptWatch watch;
  Replay recording;
};

}  // namespace game
