#pragma once
#include <cstdint>

namespace game {

enum class AttemptOutcome { Landed, Crashed, TimedOut };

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
  // The bicycle's pose after every physics step of the attempt, folded into one number.
  uint64_t trajectoryHash = 0;
};

}  // namespace game
