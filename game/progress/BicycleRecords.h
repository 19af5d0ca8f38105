#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Prefab;
}

namespace game {

class Bicycle;
class Havrel;
class SO_BicycleComponent;

// Measures each attempt (distance flown from the last ground contact, time in the air, time since the reset),
// keeps and saves the best distance and flight time, marks the record in the world, reports the best values
// to the leaderboards on every landing, unlocks at most one component per landing, and tells the interface
// about each landing. Crashed attempts record nothing. Distances are along world x.
class BicycleRecords : public engine::Behaviour {
 public:
  // (flight time, distance, the rear wheel's position at landing, a new best distance, the component
  // unlocked or null, the landing completed the game).
  using BicycleLandedDelegate =
      std::function<void(float time, float distance, engine::Vector3 landingPosition, bool distanceRecord,
                         SO_BicycleComponent* unlockedComponent, bool achievedGameCompleted)>;
  using LandedEvent = engine::Event<float, float, engine::Vector3, bool, SO_BicycleComponent*, bool>;

  // The record flag appears when the flight is this close (m) to tying the record.
  static constexpr float FLAG_APPROACH_DISTANCE = 50.0f;
  // Leaderboard units: milliseconds and centimetres.
  static constexpr float TIME_SCORE_SCALE = 1000.0f;
  static constexpr float DISTANCE_SCORE_SCALE = 100.0f;
  // The end-of-game aeroplane stands this far ahead of the bicycle and this far to the side of the riding line.
  static constexpr float HAVREL_AHEAD_DISTANCE = 20.0f;
  static constexpr float HAVREL_SIDE_OFFSET = 3.0f;

  LandedEvent onAttemptLanded;
  engine::Ref<engine::Prefab> flagPrefab;
  engine::Ref<engine::Prefab> flagboyPrefab;
  // The end-of-game aeroplane: a template whose root carries a Havrel.
  engine::Ref<engine::Prefab> havrelPrefab;

  static void Reflect(engine::TypeBuilder<BicycleRecords>& type);
  std::string TypeName() const override { return "BicycleRecords"; }
  // After the wheels have read the step's contacts.
  int ExecutionOrder() const override { return 10; }

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  Bicycle* Bike() const { return bike.Get(); }
  float LevelTime() const { return levelTime; }
  float BestTime() const { return bestTime; }
  float BestDistance() const { return bestDistance; }
  float CurrentAttemptTime() const { return currentTime; }
  float CurrentAttemptDistance() const { return landingPosition - lastContactPointDistance; }
  float LastContactPointDistance() const { return lastContactPointDistance; }
  engine::SceneObject* FlagInstance() const { return flagInstance.Get(); }
  engine::SceneObject* FlagboyInstance() const { return flagboyInstance.Get(); }
  Havrel* HavrelInstance() const { return havrelInstance.Get(); }

  // The level's completion distance reached, and the game not completed before.
  bool GameCompletedConditionsReached() const;
  bool AchievedGameCompletedDistance() const;
  float GetGameCompletedDistance() const;
  // Places the end-of-game aeroplane ahead of the bicycle and beside its line; null (logged) when the template
  // is missing or carries no Havrel.
  Havrel* SpawnHavrel();
  void DestroyHavrel();
  void TriggerOnBicycleLanded(float time, float distance, const engine::Vector3& landingPosition, bool distanceRecord,
                              SO_BicycleComponent* unlockedComponent, bool achievedGameCompleted);

 private:
  void OnBicycleLanded();
  void RecordsReset();
  void SpawnFlagboy(float distance);
  void SpawnRecordFlag();
  void CheckRecordFlag();
  // The top surface at x = distance beside the riding line.
  engine::Vector3 DistanceToPosition(float distance, float zOffset) const;
  SO_BicycleComponent* UnlockNewComponent(float flightDistance);

  engine::Ref<Bicycle> bike;
  engine::Ref<engine::SceneObject> flagboyInstance;
  engine::Ref<engine::SceneObject> flagInstance;
  engine::Ref<Havrel> havrelInstance;
  float lastContactPointDistance = 0.0f;
  float landingPosition = 0.0f;
  float bestTime = 0.0f;
  float bestDistance = 0.0f;
  float currentTime = 0.0f;
  float levelTime = 0.0f;
  engine::Event<>::Token landedToken = 0;
  engine::Event<>::Token resetToken = 0;
};

}  // namespace game
