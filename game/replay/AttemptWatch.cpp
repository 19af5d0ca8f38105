/*
 * Follows one attempt of a bicycle and reports when it is over and what it achieved. Begin
 * subscribes to the rider's get-up and the records' landing event, whose handlers only set fields;
 * Ended and Result combine these with the bicycle's current state. Stop ends the subscriptions and
 * lets go of the bicycle, so Result must be read before it.
 */
#include "game/replay/AttemptWatch.h"

#include "engine/core/Time.h"
#include "game/bicycle/Bicycle.h"
#include "game/progress/BicycleRecords.h"
#include "game/replay/TrajectoryRecorder.h"
#include "game/rider/BicycleRider.h"
#include "game/rider/CrashDamageManager.h"

namespace game {

AttemptWatch::~AttemptWatch() { Stop(); }

void AttemptWatch::Begin(Bicycle& watched, TrajectoryRecorder* hash, uint64_t firstStep) {
  // Lets Begin be called again for the next attempt without leaving the old handlers subscribed.
  Stop();
  bike = engine::Ref<Bicycle>(&watched);
  trajectory = engine::Ref<TrajectoryRecorder>(hash);
  startStep = firstStep;
  riderUp = false;
  measured = false;
  completed = false;
  measuredDistance = 0.0f;
  measuredTime = 0.0f;
  rider = engine::Ref<BicycleRider>(watched.Rider());
  // Remembered from the start, so that a rider who disappears later is not mistaken for a bicycle
  // that never had one.
  hadRider = rider.Get() != nullptr;
  if (BicycleRider* own = rider.Get()) getUpToken = own->onRiderGetUp.Subscribe([this] { riderUp = true; });
  records = engine::Ref<BicycleRecords>(watched.Records());
  if (BicycleRecords* own = records.Get()) {
    // The handler captures this, so the watch must stay at its address until Stop has unsubscribed
    // it.
    landedToken = own->onAttemptLanded.Subscribe(
        [this, own](float time, float distance, engine::Vector3, bool, SO_BicycleComponent*, bool) {
          measuredDistance = distance;
          measuredTime = time;
          // Reaching the distance exactly counts: with a completion distance of 100, a landing at
          // 100 completes and one at 99.9 does not.
          completed = distance >= own->GetGameCompletedDistance();
          measured = true;
        });
  }
}

void AttemptWatch::Stop() {
  // Unsubscribing needs the references, so they are cleared afterwards; a second Stop then finds
  // them empty and does nothing.
  if (BicycleRider* own = rider.Get()) own->onRiderGetUp.Unsubscribe(getUpToken);
  if (BicycleRecords* own = records.Get()) own->onAttemptLanded.Unsubscribe(landedToken);
  rider = {};
  records = {};
  bike = {};
}

bool AttemptWatch::Ended() const {
  const Bicycle* own = bike.Get();
  if (!own || !own->AttemptEnded()) return false;
  // A landing ends the attempt at once. After a crash, a bicycle that had a rider waits for the
  // get-up event.
  return own->Landed() || !hadRider || riderUp;
}

float AttemptWatch::Elapsed() const {
  if (!bike) return 0.0f;
  // The subtraction is unsigned, so the first step given to Begin must not lie ahead of the
  // current count.
  const auto steps = static_cast<double>(engine::Time::FixedStepCount() - startStep);
  return static_cast<float>(steps * engine::Time::FIXED_DELTA_TIME);
}

AttemptResult AttemptWatch::Result() const {
  AttemptResult result;
  const Bicycle* own = bike.Get();
  if (!own) return result;
  // TimedOut is also the answer for an attempt still in flight, since it covers whatever has
  // neither landed nor crashed.
  result.outcome = own->Landed()    ? AttemptOutcome::Landed
                   : own->Crashed() ? AttemptOutcome::Crashed
                                    : AttemptOutcome::TimedOut;
  result.completed = completed;
  result.distance = measuredDistance;
  result.flightTime = measuredTime;
  // Crashes and timeouts: how far and how long it had flown when the attempt ended or time ran out.
  if (const BicycleRecords* measuring = records.Get(); measuring && !measured) {
    result.distance = measuring->CurrentAttemptDistance();
    result.flightTime = measuring->CurrentAttemptTime();
  }
  // The get-up saved it; a rider still down at the time limit has what the crash did so far.
  if (const CrashDamageManager* damage = CrashDamageManager::Instance(); damage && own->Crashed())
    result.painIndex = damage->PainIdex();
  result.gameSeconds = Elapsed();
  // Without a trajectory recorder the height and the hash stay 0.
  if (const TrajectoryRecorder* hash = trajectory.Get()) {
    result.maxHeight = hash->MaxHeight();
    result.trajectoryHash = hash->Hash();
  }
  return result;
}

}  // namespace game
