#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"

namespace engine {
class Prefab;
class RigidBody;
}  // namespace engine

namespace game {

class BicycleCamera;
class BicycleControls;
class BicycleParts;
class BicyclePhysics;
class BicycleRecords;
class BicycleRider;
class SO_BicycleConfiguration;

// The centre of the flight scene: owns the rigid body and the bicycle's components, starts and resets
// attempts, watches the wheels touch down and decides whether an attempt ends by landing or by crashing, and
// announces both. Each attempt raises exactly one end event.
//
// The rigid body moves on the plane z = 50 while intact (z position and the rotations about x and y frozen);
// its forward axis is its local +x, and a positive torque about z raises the nose.
class Bicycle : public Singleton<Bicycle> {
 public:
  static constexpr float ZPlaneCoordinate = 50.0f;
  static constexpr float SpawnHeightOffset = 1.0f;
  // The slowest vertical velocity (m/s) at which a touchdown is survivable.
  static constexpr float CrashLandingVelocity = -6.0f;
  // Physics steps of velocity kept; entry 0, the oldest, predates an impact.
  static constexpr size_t VELOCITY_HISTORY_LENGTH = 3;
  // On the run-up, a front wheel this much lower above the ground than the rear one is a nose-down crash.
  static constexpr float NOSE_DOWN_HEIGHT_DIFFERENCE = -0.2f;
  // Below the terrain surface by more than this (m), the bicycle has fallen through and is reset.
  static constexpr float FALLEN_ALTITUDE = -10.0f;

  engine::Event<> onAttemptLanded;
  engine::Event<> onAttemptCrashed;
  engine::Event<> onBikeReset;
  // At the start of every reset, before it draws the new landscape (a recording notes where it starts).
  engine::Event<> onBikeResetStarting;
  engine::Event<> onPropellerLockedIn;

  // The follow-camera rig, moved onto the bicycle at every reset.
  engine::Ref<BicycleCamera> bicycleCamera;
  engine::Ref<SO_BicycleConfiguration> Configuration;
  engine::Ref<engine::Prefab> endingCutscene;
  engine::Ref<engine::SceneObject> gameplayCanvas;
  // From the engagement of the propeller until the next reset.
  bool PropellerLockedIn = false;
  // The rigid body's world velocity in each of the last three physics steps, oldest first.
  std::vector<engine::Vector3> velocityHistory;

  static void Reflect(engine::TypeBuilder<Bicycle>& type);
  std::string TypeName() const override { return "Bicycle"; }
  // Its step (velocity history, boosts) comes first in every physics step.
  int ExecutionOrder() const override { return -30; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  bool AttemptEnded() const { return attemptEnded; }
  bool Landed() const { return landed; }
  bool Crashed() const { return crashed; }
  bool CanCrash() const { return canCrash; }
  bool EnergyConsumptionEnabled() const { return energyConsumptionEnabled; }
  bool ForwardBoost() const { return forwardBoost; }
  bool StandingBoost() const { return standingBoost; }
  bool IsReseting() const { return isReseting; }
  Enums::PropulsionMode PropulsionMode() const { return propulsionMode; }

  engine::RigidBody* Body() const { return body.Get(); }
  BicyclePhysics* Physics() const { return physics.Get(); }
  BicycleParts* Parts() const { return parts.Get(); }
  BicycleControls* Controls() const { return controls.Get(); }
  BicycleRecords* Records() const { return records.Get(); }
  // The rider found among the children, or null.
  BicycleRider* Rider() const { return rider.Get(); }

  void SetPropulsionMode(Enums::PropulsionMode mode) { propulsionMode = mode; }
  // Engages the propeller once per attempt; the kick only when the player switched.
  void TogglePropulsionMode(bool propellerSwitchTurbulence);
  // How the propeller was last engaged (with the engagement kick, as the pedal drag does), for recordings.
  bool PropellerEngagedWithTurbulence() const { return propellerEngagedWithTurbulence; }
  // Height above the terrain surface; 0 without a terrain.
  float GetAltitude() const;
  // How many wheels touched the ground in the last step: 0, 1 or 2.
  int WheelsOnGround() const;
  bool IsInAir() const { return WheelsOnGround() == 0; }
  bool IsOnGround() const { return WheelsOnGround() > 0; }

  void EndAttemptByLanding();
  void EndAttemptByCrashing();
  void Crash();
  // Called by the records while they process a landing: after a completing one the AI_GameEnd autopilot rides
  // to the end-of-game aeroplane; after another record AI_AttemptLanded rides on.
  void InitializeLandingAutopilots(bool newRecordSet, bool& achievedGameCompleted);
  // The reset behind a fade to black (at once when the main camera has no fades). A request the fades refuse
  // (one is already running) is dropped and leaves IsReseting as it was.
  void FadeBicycleReset();
  void ResetBicycle();
  void RefreshConfigurationVisuals();
  // Behind a fade to black: the aeroplane leaves, the bicycle and the screen hide, and the ending starts where
  // the bicycle stands. Without an ending template the game goes back to the shed instead.
  void StartEndingCutscene();

 private:
  void OnFrontWheelLanded();
  void OnRearWheelLanded();
  // After a crash, the first touchdowns release the handlebar and the loose parts.
  void ReleaseAfterCrash();
  void EndAttempt();
  void ReportAttempt(bool landedAttempt) const;
  float TouchdownVerticalVelocity() const;

  engine::Ref<engine::RigidBody> body;
  engine::Ref<BicyclePhysics> physics;
  engine::Ref<BicycleParts> parts;
  engine::Ref<BicycleControls> controls;
  engine::Ref<BicycleRecords> records;
  engine::Ref<BicycleRider> rider;
  bool registered = false;
  bool attemptEnded = false;
  bool landed = false;
  bool crashed = false;
  bool canCrash = true;
  bool energyConsumptionEnabled = true;
  bool forwardBoost = false;
  bool standingBoost = false;
  bool isReseting = false;
  bool propellerEngagedWithTurbulence = false;
  Enums::PropulsionMode propulsionMode = Enums::PropulsionMode::BikeWheel;
  engine::Event<const SO_BicycleConfiguration&>::Token massToken = 0;
  bool massSubscribed = false;
};

}  // namespace game
