#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/replay/AttemptWatch.h"
#include "game/replay/Replay.h"

namespace game {

class Bicycle;
class ReplayRecorder;
class TrajectoryRecorder;

// Records each of the player's attempts in the flight scene as a replay (from the start of the bicycle's
// reset: the random state, the clock and the store then; each frame's length and controls after it) and, when
// the attempt is over, keeps it with BestReplays if it is the best landed flight or the best crash so far.
// The reset falls inside a frame, so the attempt is recorded from that frame's start with the whole frame as
// its first: a playback that resets between frames and then runs it reaches the same clock, runs the steps
// that followed the reset, and updates and animates with the frame's full length, as the game did.
class AttemptReplayKeeper : public engine::Behaviour {
 public:
  static constexpr const char* PILOT = "player";

  // The identity of the content the game loaded (ContentIdentity), set once it is known; the flight scene
  // gets a keeper only then, since a replay must name its content.
  static void SetContentIdentity(std::string identity);
  static const std::string& ContentIdentityInUse();
  // Adds a keeper to the flight scene when the content identity is known.
  static void AddTo(engine::Scene& scene);

  std::string TypeName() const override { return "AttemptReplayKeeper"; }
  // After the recorder's frame notes (-38).
  int ExecutionOrder() const override { return -37; }
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  bool Recording() const { return recording; }
  // The last replay kept (empty before one was).
  const std::string& LastKeptFile() const { return lastKept; }

 private:
  void ResetStarting();
  void ResetDone();
  void Finish();

  engine::Ref<Bicycle> bike;
  engine::Ref<ReplayRecorder> recorder;
  engine::Ref<TrajectoryRecorder> trajectory;
  AttemptWatch watch;
  Replay replay;
  uint64_t startingToken = 0;
  uint64_t resetToken = 0;
  bool recording = false;
  // The game time the running frame began at (the clock already stands at its end).
  double frameStart = 0.0;
  std::string lastKept;
};

}  // namespace game
