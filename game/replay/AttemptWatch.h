#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/replay/AttemptResult.h"

namespace game {

class Bicycle;
class BicycleRecords;
class BicycleRider;
class TrajectoryRecorder;

// Follows one attempt of a bicycle from its reset: when it is over (at its landing, after a crash once the
// rider is up again, at the crash for a bicycle without a rider) and what it achieved, measured as the
// records measure it for the player.
class AttemptWatch {
 public:
  AttemptWatch() = default;
  ~AttemptWatch();
  AttemptWatch(const AttemptWatch&) = delete;
  AttemptWatch& operator=(const AttemptWatch&) = delete;

  // At the reset; the trajectory recorder (restarted by the caller) gives the hash and the greatest height.
  // The attempt's time counts from startStep physics steps.
  void Begin(Bicycle& bike, TrajectoryRecorder* trajectory, uint64_t startStep);
  void Stop();
  bool Watching() const { return bike.Get() != nullptr; }
  bool Ended() const;
  // Game seconds since the reset.
  float Elapsed() const;
  AttemptResult Result() const;

 private:
  engine::Ref<Bicycle> bike;
  engine::Ref<BicycleRider> rider;
  engine::Ref<BicycleRecords> records;
  engine::Ref<TrajectoryRecorder> trajectory;
  bool hadRider = false;
  uint64_t startStep = 0;
  bool riderUp = false;
  bool measured = false;
  bool completed = false;
  float measuredDistance = 0.0f;
  float measuredTime = 0.0f;
  uint64_t getUpToken = 0;
  uint64_t landedToken = 0;
};

}  // namespace game
