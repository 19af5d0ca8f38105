/*
 * Turns the bicycle's motion into records. Each physics step of a running attempt updates the last
 * ground contact, the rear wheel's x and the timers, and the landing handler compares the results
 * with the saved bests. A landing is handled in a set order: records, leaderboards, landing
 * autopilots, component unlock, commit, and last the event to the listeners. The bicycle's reset
 * clears the timers and removes the spawned objects, while the bests stay. Both handlers hang on
 * subscriptions made in Awake and dropped in OnDestroy.
 */
#include "game/progress/BicycleRecords.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/store/StoreTransaction.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/bicycle/Wheel.h"
#include "game/core/Constants.h"
#include "game/progress/DataManager.h"
#include "game/progress/Havrel.h"
#include "game/progress/PrefsManager.h"
#include "game/progress/SO_ComponentUnlockingData.h"
#include "game/services/Achievements.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/GameServiceIds.h"
#include "game/services/SocialPlatformManager.h"
#include "game/world/SO_LevelData.h"
#include "game/world/TerrainManager.h"

namespace game {

void BicycleRecords::Reflect(engine::TypeBuilder<BicycleRecords>& type) {
  type.Field("flagPrefab", &BicycleRecords::flagPrefab)
      .Field("flagboyPrefab", &BicycleRecords::flagboyPrefab)
      .Field("havrelPrefab", &BicycleRecords::havrelPrefab);
}

void BicycleRecords::Awake() {
  bike = GetSceneObject().GetComponentInParent<Bicycle>();
  if (Bicycle* own = bike.Get()) {
    landedToken = own->onAttemptLanded.Subscribe([this] { OnBicycleLanded(); });
    resetToken = own->onBikeReset.Subscribe([this] { RecordsReset(); });
  }
  // Landings and the record flag compare with these copies rather than with the store, so they are
  // filled before the first step.
  bestDistance = PrefsManager::GetFloat(Constants::KEY_BEST_DISTANCE);
  bestTime = PrefsManager::GetFloat(Constants::KEY_BEST_TIME);
}

// Both callbacks capture this object, so they must not stay subscribed on a bicycle that outlives
// it.
void BicycleRecords::OnDestroy() {
  if (Bicycle* own = bike.Get()) {
    own->onAttemptLanded.Unsubscribe(landedToken);
    own->onBikeReset.Unsubscribe(resetToken);
  }
}

// Measuring freezes once the attempt has ended, which keeps the flight's time for OnBicycleLanded.
// With the last contact at x = 100 and the rear wheel now at 170, CurrentAttemptDistance gives 70.
void BicycleRecords::FixedUpdate() {
  const Bicycle* own = bike.Get();
  const BicycleParts* parts = own ? own->Parts() : nullptr;
  if (!parts) return;
  if (!own->AttemptEnded()) {
    const Wheel* front = parts->frontWheel.Get();
    const Wheel* rear = parts->rearWheel.Get();
    // The rear wheel wins when both touch.
    if (front && front->TouchingGround()) lastContactPointDistance = front->GetTransform().Position().x;
    if (rear && rear->TouchingGround()) lastContactPointDistance = rear->GetTransform().Position().x;
    // Taken in the air as well as on the ground. After a step with the rear wheel touching, both
    // positions are equal and the distance is 0.
    if (rear) landingPosition = rear->GetTransform().Position().x;
    const float step = engine::Time::FixedDeltaTime();
    levelTime += step;
    // Only unbroken air time counts: one step on the ground starts it again from zero, while
    // levelTime runs on.
    if (own->IsInAir()) {
      currentTime += step;
    } else {
      currentTime = 0.0f;
    }
  }
  CheckRecordFlag();
}

// Relies on FixedUpdate having checked that the bicycle exists. A best of 0 leaves nothing to
// mark, and a flag already standing blocks a second one until RecordsReset. With a best of 120 m
// the flag appears once the flight passes 70 m; a best under 50 m already meets the test at
// distance 0.
void BicycleRecords::CheckRecordFlag() {
  const Bicycle* own = bike.Get();
  if (own->AttemptEnded() || bestDistance <= 0.0f || flagInstance || !own->PropellerLockedIn) return;
  if (bestDistance - CurrentAttemptDistance() < FLAG_APPROACH_DISTANCE) SpawnRecordFlag();
}

void BicycleRecords::SpawnRecordFlag() {
  const engine::Prefab* prefab = flagPrefab.Get();
  if (!prefab) return;
  // The best is a length, so the last contact's x turns it into a world position: contact at 100
  // and a best of 120 put the flag at 220.
  flagInstance = engine::Instantiate(*prefab, DistanceToPosition(lastContactPointDistance + bestDistance, 0.0f),
                                     engine::Rotation::Identity());
}

// Here distance is already a world x, the landing point, so nothing is added to it.
void BicycleRecords::SpawnFlagboy(float distance) {
  const engine::Prefab* prefab = flagboyPrefab.Get();
  if (!prefab) return;
  flagboyInstance = engine::Instantiate(*prefab, DistanceToPosition(distance, 0.0f), engine::Rotation::Identity());
}

Havrel* BicycleRecords::SpawnHavrel() {
  const engine::Prefab* prefab = havrelPrefab.Get();
  if (!prefab) {
    engine::Log::Error("BicycleRecords: no havrelPrefab to place at the end of the game");
    return nullptr;
  }
  const engine::Vector3 position =
      DistanceToPosition(GetTransform().Position().x + HAVREL_AHEAD_DISTANCE, HAVREL_SIDE_OFFSET);
  engine::SceneObject* spawned = engine::Instantiate(*prefab, position, engine::Rotation::Identity());
  Havrel* havrel = spawned ? spawned->GetComponent<Havrel>() : nullptr;
  // Without a Havrel there is nothing for havrelInstance to hold, and DestroyHavrel could not find
  // the object later, so it goes at once.
  if (spawned && !havrel) {
    engine::Log::Error("BicycleRecords: the havrelPrefab carries no Havrel");
    engine::Destroy(*spawned);
  }
  havrelInstance = havrel;
  return havrel;
}

void BicycleRecords::DestroyHavrel() {
  if (Havrel* havrel = havrelInstance.Get()) engine::Destroy(havrel->GetSceneObject());
  havrelInstance.Reset();
}

// zOffset counts from the riding plane, so 0 lies on the line itself. Without a terrain manager
// the point is at height 0.
engine::Vector3 BicycleRecords::DistanceToPosition(float distance, float zOffset) const {
  const float z = zOffset + Bicycle::ZPlaneCoordinate;
  if (TerrainManager* terrain = TerrainManager::Instance()) return terrain->GetRaycastPointAtCoordinates(distance, z);
  return engine::Vector3(distance, 0.0f, z);
}

float BicycleRecords::GetGameCompletedDistance() const {
  const DataManager* data = DataManager::Instance();
  const SO_LevelData* level = data ? data->LevelData.Get() : nullptr;
  // Without level data no distance completes the game.
  return level ? level->LevelCompletedDistance : std::numeric_limits<float>::infinity();
}

// Reaching the distance exactly is enough. The flight is measured by the last FixedUpdate, not by
// the position OnBicycleLanded reads.
bool BicycleRecords::AchievedGameCompletedDistance() const {
  return GetGameCompletedDistance() <= CurrentAttemptDistance();
}

bool BicycleRecords::GameCompletedConditionsReached() const {
  return AchievedGameCompletedDistance() && !PrefsManager::GetBool(Constants::KEY_GAME_COMPLETED);
}

void BicycleRecords::OnBicycleLanded() {
  Bicycle* own = bike.Get();
  const Wheel* rear = own && own->Parts() ? own->Parts()->rearWheel.Get() : nullptr;
  // Without a rear wheel this object's own position stands for the landing point.
  const engine::Vector3 landing = rear ? rear->GetTransform().Position() : GetTransform().Position();
  const float oldBest = bestDistance;
  // The records, the completion and the unlock of one landing reach the file together or not at all: a record
  // kept without the part it earned cannot be earned again.
  engine::StoreTransaction landingWrites;
  // Time and distance are judged separately, so one landing can improve either without the other.
  if (currentTime > bestTime) {
    bestTime = currentTime;
    PrefsManager::SaveFloat(Constants::KEY_BEST_TIME, bestTime);
  }
  const float distance = landing.x - lastContactPointDistance;
  // A tie is no record.
  const bool record = oldBest < distance;
  if (record) {
    bestDistance = distance;
    PrefsManager::SaveFloat(Constants::KEY_BEST_DISTANCE, bestDistance);
    // The landing that completes the game gets no flagboy.
    if (!GameCompletedConditionsReached()) SpawnFlagboy(landing.x);
  }
  // Sent on every landing, record or not. The casts drop the fraction: a best time of 12.3456 s
  // becomes 12345, a best distance of 87.659 m becomes 8765.
  if (SocialPlatformManager* platform = SocialPlatformManager::Instance()) {
    platform->SetLeaderboardScore(GameServiceIds::leaderboard_best_time,
                                  static_cast<std::int64_t>(bestTime * TIME_SCORE_SCALE));
    platform->SetLeaderboardScore(GameServiceIds::leaderboard_best_distance,
                                  static_cast<std::int64_t>(bestDistance * DISTANCE_SCORE_SCALE));
  }
  // The landing event reports the value this holds after the call below.
  bool gameCompleted = false;
  if (own) own->InitializeLandingAutopilots(record, gameCompleted);
  SO_BicycleComponent* unlocked = UnlockNewComponent(distance);
  // Saved before anyone hears of the landing, so the screens can tell whether it was.
  landingWrites.Commit();
  TriggerOnBicycleLanded(currentTime, distance, landing, record, unlocked, gameCompleted);
}

void BicycleRecords::TriggerOnBicycleLanded(float time, float distance, const engine::Vector3& landing,
                                            bool distanceRecord, SO_BicycleComponent* unlockedComponent,
                                            bool achievedGameCompleted) {
  onAttemptLanded.Invoke(time, distance, landing, distanceRecord, unlockedComponent, achievedGameCompleted);
}

// Tries the definitions from the shortest distance up and stops at the first one that is still
// locked and within the flight. With unlocks at 50, 100 and 200 m and nothing earned, a 150 m
// landing gives the first, another 150 m landing the second, and a third gives null. The sort
// works on a copy, so the authored list keeps its order, and equal distances keep theirs.
SO_BicycleComponent* BicycleRecords::UnlockNewComponent(float flightDistance) {
  DataManager* data = DataManager::Instance();
  const SO_ComponentUnlockingData* unlocking = data ? data->ComponentUnlockingData.Get() : nullptr;
  if (!unlocking) return nullptr;
  std::vector<ComponentUnlockingDefinition> ordered = unlocking->data;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const ComponentUnlockingDefinition& a, const ComponentUnlockingDefinition& b) {
                     return a.Distance() < b.Distance();
                   });
  for (const ComponentUnlockingDefinition& definition : ordered) {
    SO_BicycleComponent* component = definition.Component();
    // Skipping unlocked components also protects progress: UnlockComponent overwrites the index of
    // the kind, and a lower tier would bring it down.
    if (!component || data->IsComponentUnlocked(component) || definition.Distance() > flightDistance) continue;
    data->UnlockComponent(component);
    if (SocialPlatformManager* platform = SocialPlatformManager::Instance())
      platform->CompleteAchievement(Achievements::GetComponentAchievement(component->id));
    AnalyticsEvents::LogUnlockAchievement(component->id);
    PrefsManager::SaveString(Constants::KEY_COMPONENT_UNLOCKED, component->id);
    return component;
  }
  return nullptr;
}

void BicycleRecords::RecordsReset() {
  currentTime = 0.0f;
  levelTime = 0.0f;
  if (engine::SceneObject* flagboy = flagboyInstance.Get()) engine::Destroy(*flagboy);
  if (engine::SceneObject* flag = flagInstance.Get()) engine::Destroy(*flag);
  // CheckRecordFlag tests flagInstance, so clearing it lets the next attempt place a flag again.
  flagboyInstance.Reset();
  flagInstance.Reset();
  DestroyHavrel();
}

}  // namespace game
