/*
 * Runs one flight attempt from reset to its end. Start fits the configured parts, subscribes to
 * the wheels' touchdowns and resets; from then on the physics step and the touchdown handlers
 * judge the ride, and both ways of ending pass through EndAttempt, which sets attemptEnded before
 * the matching event is raised. That flag keeps later touchdowns from ending the attempt again,
 * until ResetBicycle clears it. A crash has two stages: Crash changes the body, colliders and
 * rider at once, while ReleaseAfterCrash lets go of the handlebar and loose parts at ground
 * contact.
 */
#include "game/bicycle/Bicycle.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Device.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/GameplayAudioManager.h"
#include "game/bicycle/AI_AttemptLanded.h"
#include "game/bicycle/Autopilot.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicyclePart.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/bicycle/Wheel.h"
#include "game/camera/BicycleCamera.h"
#include "game/camera/CameraEffects.h"
#include "game/core/Constants.h"
#include "game/flow/GameManager.h"
#include "game/progress/AI_GameEnd.h"
#include "game/progress/BicycleRecords.h"
#include "game/progress/Havrel.h"
#include "game/progress/PrefsManager.h"
#include "game/rider/BicycleRider.h"
#include "game/rider/CrashDamageManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/GameServiceIds.h"
#include "game/services/SocialPlatformManager.h"
#include "game/world/ChunkManager.h"
#include "game/world/TerrainManager.h"

namespace game {
namespace {

// The tier analytics report for a fitted component: its index + 1; 0 when none is fitted.
int TierOf(const SO_BicycleComponent* component) { return component ? component->index + 1 : 0; }

// The achievement name analytics reports for completing the game.
constexpr const char* GAME_COMPLETED_ACHIEVEMENT = "Tolvane";
// The scarf earned by completing the game.
constexpr int COMPLETION_SCARF = 1;

}  // namespace

void Bicycle::Reflect(engine::TypeBuilder<Bicycle>& type) {
  type.Field("bicycleCamera", &Bicycle::bicycleCamera)
      .Field("Configuration", &Bicycle::Configuration)
      .Field("endingCutscene", &Bicycle::endingCutscene)
      .Field("gameplayCanvas", &Bicycle::gameplayCanvas);
}

// When InitInstance refuses this object, registered stays false and the component references stay
// null; Start, Update and FixedUpdate check the flag and do nothing.
void Bicycle::Awake() {
  registered = InitInstance(false);
  if (!registered) return;
  engine::SceneObject& own = GetSceneObject();
  body = own.GetComponent<engine::RigidBody>();
  physics = own.GetComponent<BicyclePhysics>();
  parts = own.GetComponent<BicycleParts>();
  controls = own.GetComponent<BicycleControls>();
  rider = own.GetComponentInChildren<BicycleRider>(true);
  records = own.GetComponentInChildren<BicycleRecords>(true);
  for (BicyclePart* part : own.GetComponentsInChildren<BicyclePart>(true)) part->SetBike(this);
  // The event is static and so shared by all configurations, hence the address check: only a
  // change to the configuration fitted at that moment refreshes the mass. The handler captures a
  // bare this, so OnDestroy has to unsubscribe it.
  massToken = SO_BicycleConfiguration::onRefreshBicycleMass.Subscribe([this](const SO_BicycleConfiguration& swapped) {
    if (&swapped == Configuration.Get() && physics) physics->RefreshMass();
  });
  massSubscribed = true;
}

void Bicycle::OnDestroy() {
  if (massSubscribed) SO_BicycleConfiguration::onRefreshBicycleMass.Unsubscribe(massToken);
}

void Bicycle::Start() {
  if (!registered) return;
  // Spawning comes first so that the configured propeller and wings are already in place when
  // FindPropeller and FindAilerons run below.
  RefreshConfigurationVisuals();
  if (physics) physics->RefreshMass();
  if (parts) {
    parts->FindPropeller();
    parts->FindAilerons();
    if (Wheel* front = parts->frontWheel.Get()) front->landedOnGround.Subscribe([this] { OnFrontWheelLanded(); });
    if (Wheel* rear = parts->rearWheel.Get()) rear->landedOnGround.Subscribe([this] { OnRearWheelLanded(); });
  }
  // The scenery streams around the bicycle rather than the camera.
  if (ChunkManager* chunks = ChunkManager::Instance()) chunks->Follow(&GetSceneObject());
  // The first attempt starts through the same reset as every later one, so starting values belong
  // in ResetBicycle rather than here.
  ResetBicycle();
}

void Bicycle::FixedUpdate() {
  if (!registered || !body) return;
  // With three entries kept, the front is the velocity from two steps before the newest. The
  // touchdown handlers read that one, because the newest may already have been changed by the
  // impact.
  velocityHistory.push_back(body->Velocity());
  while (velocityHistory.size() > VELOCITY_HISTORY_LENGTH) velocityHistory.erase(velocityHistory.begin());

  // The dot product is the cosine of the angle between the bicycle's forward axis and world +x, so
  // it turns negative past 90 degrees: at 80 degrees it is about 0.17 and the ride goes on, at 100
  // about -0.17 and the attempt ends as a crash, even in mid-air.
  if (glm::dot(GetTransform().Right(), engine::Vector3(1.0f, 0.0f, 0.0f)) < 0.0f && !attemptEnded)
    EndAttemptByCrashing();

  const Wheel* front = parts ? parts->frontWheel.Get() : nullptr;
  const Wheel* rear = parts ? parts->rearWheel.Get() : nullptr;
  const bool go = controls && controls->GoForward();
  const float tilt = controls ? controls->Tilt() : 0.0f;
  // The boosts are opposites: leaning forward needs the front wheel on the ground, leaning back
  // needs the rear one, pedalling and a low forward speed. As tilt can't have both signs, they are
  // never on together.
  forwardBoost = front && front->TouchingGround() && tilt > 0.0f;
  standingBoost =
      rear && rear->TouchingGround() && tilt < 0.0f && go && body->Velocity().x < Constants::MAX_STANDING_SPEED;
  // A crash with a wheel already on the ground (turning to face uphill while riding) has no touchdown to
  // let go of the handlebar on: being on the ground after the crash counts as one.
  if (crashed && WheelsOnGround() > 0) ReleaseAfterCrash();
}

void Bicycle::Update() {
  if (!registered) return;
  // GetAltitude gives 0 without a terrain, which is above the limit, so no reset is triggered
  // then. Checking isReseting avoids asking for a new fade in every frame of the fall.
  if (!attemptEnded && GetAltitude() < FALLEN_ALTITUDE && !isReseting) FadeBicycleReset();
}

int Bicycle::WheelsOnGround() const {
  if (!parts) return 0;
  int count = 0;
  if (const Wheel* front = parts->frontWheel.Get(); front && front->TouchingGround()) ++count;
  if (const Wheel* rear = parts->rearWheel.Get(); rear && rear->TouchingGround()) ++count;
  return count;
}

float Bicycle::GetAltitude() const {
  const TerrainManager* terrain = TerrainManager::Instance();
  if (!terrain) return 0.0f;
  const engine::Vector3 position = GetTransform().Position();
  return position.y - terrain->GetHeightAtPosition(position.x, position.z);
}

// Falls back to the body's present velocity while no physics step has been recorded, and to 0
// without a body, which counts as a gentle touchdown.
float Bicycle::TouchdownVerticalVelocity() const {
  if (!velocityHistory.empty()) return velocityHistory.front().y;
  return body ? body->Velocity().y : 0.0f;
}

// Any front touchdown after the propeller is engaged is a crash. On the run-up it is one only when
// too fast or nose-down: wheel heights of 0.1 in front and 0.4 behind differ by -0.3, below the
// -0.2 limit. parts needs no null check, since Start subscribes this handler only when parts
// exist.
void Bicycle::OnFrontWheelLanded() {
  const float vy = TouchdownVerticalVelocity();
  if (!attemptEnded) {
    const Wheel* front = parts->frontWheel.Get();
    const Wheel* rear = parts->rearWheel.Get();
    const bool noseDown =
        front && rear && front->GetWheelHeight() - rear->GetWheelHeight() < NOSE_DOWN_HEIGHT_DIFFERENCE;
    // In flight the front wheel must never touch down first.
    if (vy < CrashLandingVelocity || PropellerLockedIn || noseDown) EndAttemptByCrashing();
  }
  ReleaseAfterCrash();
}

// Speed is judged first, so a fast touchdown is a crash even with the propeller engaged: -7 is
// below the -6 limit, while exactly -6 still passes. A gentle one lands the attempt only after the
// propeller was engaged; before that it is a bounce of the run-up and the ride continues.
void Bicycle::OnRearWheelLanded() {
  const float vy = TouchdownVerticalVelocity();
  if (vy < CrashLandingVelocity) {
    if (!attemptEnded) EndAttemptByCrashing();
  } else if (PropellerLockedIn && !attemptEnded) {
    EndAttemptByLanding();
  }
  ReleaseAfterCrash();
}

// Can run in every physics step after a crash, so it checks what is still held or connected before
// releasing it. Without a crash it does nothing, which lets both touchdown handlers call it
// unconditionally.
void Bicycle::ReleaseAfterCrash() {
  if (!crashed) return;
  if (BicycleRider* holding = rider.Get(); holding && holding->HoldingHandles()) holding->SetHandleHolding(false);
  if (parts && parts->DetachablePartsConnected()) parts->SetDetachablePartsConnected(false);
}

// Only the first call in an attempt has an effect, and none while canCrash is false. Lifting the
// constraints lets the wreck leave the flight plane and roll freely until ResetBicycle freezes
// those axes again.
void Bicycle::Crash() {
  if (!canCrash || crashed) return;
  crashed = true;
  if (parts) {
    if (engine::SceneObject* intact = parts->defaultCollider.Get()) intact->SetActive(false);
    if (engine::SceneObject* broken = parts->crashedCollider.Get()) broken->SetActive(true);
  }
  if (BicycleRider* thrown = rider.Get()) thrown->SetRagdoll(true, true, true);
  if (body) body->SetConstraints(engine::RIGIDBODY_CONSTRAINTS_NONE);
}

// The physical crash happens even during a reset, but the end of the attempt is then neither
// announced nor reported, since the reset is about to start a new one.
void Bicycle::EndAttemptByCrashing() {
  Crash();
  if (isReseting) return;
  EndAttempt();
  onAttemptCrashed.Invoke();
  ReportAttempt(false);
}

void Bicycle::EndAttemptByLanding() {
  landed = true;
  if (isReseting) return;
  EndAttempt();
  onAttemptLanded.Invoke();
  ReportAttempt(true);
}

// Expects the caller to have ruled out a second end. The controls are cleared before they are
// disabled because a disabled component keeps its last values, and a held pedal would otherwise go
// on driving the bicycle.
void Bicycle::EndAttempt() {
  engine::Device::Vibrate();
  if (controls) {
    controls->ClearControls();
    controls->SetEnabled(false);
  }
  energyConsumptionEnabled = false;
  if (GameplayAudioManager* audio = GameplayAudioManager::Instance()) audio->StopMusic();
  attemptEnded = true;
}

void Bicycle::ReportAttempt(bool landedAttempt) const {
  const SO_BicycleConfiguration* config = Configuration.Get();
  const BicycleRecords* attempt = records.Get();
  AnalyticsEvents::LogFlightAttempt(
      attempt ? attempt->CurrentAttemptDistance() : 0.0f, attempt ? attempt->CurrentAttemptTime() : 0.0f, landedAttempt,
      TierOf(config ? config->ChainWheel() : nullptr), TierOf(config ? config->Wings() : nullptr),
      TierOf(config ? config->Propeller() : nullptr));
}

// Completing the game takes precedence over a plain record, so at most one of the two autopilots
// is added. Either one turns canCrash off, which keeps the bicycle whole while it is being driven,
// until the next reset turns it on again. With neither condition met, nothing is added and a later
// crash is still possible.
void Bicycle::InitializeLandingAutopilots(bool newRecordSet, bool& achievedGameCompleted) {
  achievedGameCompleted = false;
  if (records && records->GameCompletedConditionsReached()) {
    PrefsManager::SaveBool(Constants::KEY_GAME_COMPLETED, true);
    PrefsManager::SaveInt(Constants::KEY_CUSTOMIZATION_SCARF, COMPLETION_SCARF);
    if (SocialPlatformManager* platform = SocialPlatformManager::Instance())
      platform->CompleteAchievement(GameServiceIds::achievement_mr_tolvane);
    AnalyticsEvents::LogUnlockAchievement(GAME_COMPLETED_ACHIEVEMENT);
    AI_GameEnd& autopilot = GetSceneObject().AddComponent<AI_GameEnd>();
    if (Havrel* havrel = records->SpawnHavrel()) {
      autopilot.havrel = havrel;
      // Held as a Ref because StartEndingCutscene can have the Havrel destroyed; the handler then
      // finds null and does nothing.
      const engine::Ref<Havrel> celebrating(havrel);
      autopilot.onBicycleStopped.Subscribe([celebrating] {
        if (Havrel* live = celebrating.Get()) live->OnBicycleStopped();
      });
    }
    canCrash = false;
    achievedGameCompleted = true;
  } else if (newRecordSet) {
    GetSceneObject().AddComponent<AI_AttemptLanded>();
    canCrash = false;
  }
}

// Works in one direction only, despite its name: once engaged, further calls return early until a
// reset. With a rider the propulsion mode changes later, during the pull, yet PropellerLockedIn is
// set at once, so a touchdown in between is already judged as one from flight.
void Bicycle::TogglePropulsionMode(bool propellerSwitchTurbulence) {
  if (PropellerLockedIn) return;
  if (BicycleRider* pulling = rider.Get()) {
    // The rider switches the mode half-way through its lever pull.
    pulling->PullPropellerLever(propellerSwitchTurbulence);
  } else {
    SetPropulsionMode(Enums::PropulsionMode::Propeller);
    if (propellerSwitchTurbulence && physics) physics->Shake();
  }
  PropellerLockedIn = true;
  propellerEngagedWithTurbulence = propellerSwitchTurbulence;
  onPropellerLockedIn.Invoke();
}

void Bicycle::FadeBicycleReset() {
  CameraEffects* effects = CameraEffects::OfMainCamera();
  if (!effects) {
    isReseting = true;
    ResetBicycle();
    isReseting = false;
    return;
  }
  // Only an accepted fade marks the reset as under way: a refused one would leave the flag set for good, and
  // with it no fall check and no end event.
  const engine::Ref<Bicycle> self(this);
  const engine::Ref<CameraEffects> fades(effects);
  // The bicycle or the camera may be gone by the time the fade calls back, so both are captured as
  // Refs and checked. isReseting is cleared once the new attempt is set up, without waiting for
  // the fade-out to finish.
  const bool accepted = effects->FadeIn([self, fades] {
    Bicycle* bike = self.Get();
    if (!bike) return;
    bike->ResetBicycle();
    if (CameraEffects* clearing = fades.Get()) clearing->FadeOut();
    bike->isReseting = false;
  });
  if (accepted) isReseting = true;
}

// Announces the reset, restores body, parts, flags and controls, then renews the landscape and
// places the bicycle on it. onBikeReset comes last, so its listeners find the new attempt ready.
void Bicycle::ResetBicycle() {
  onBikeResetStarting.Invoke();
  engine::Transform& transform = GetTransform();
  // A provisional position with height 0: it brings the bicycle and the camera rig back to the
  // start before terrain and chunks are reset. The final height is known only afterwards.
  transform.SetPosition(engine::Vector3(0.0f, 0.0f, ZPlaneCoordinate));
  if (BicycleCamera* rig = bicycleCamera.Get()) rig->GetTransform().SetPosition(transform.Position());
  if (body) body->SetConstraints(engine::FREEZE_POSITION_Z | engine::FREEZE_ROTATION_X | engine::FREEZE_ROTATION_Y);
  PropellerLockedIn = false;
  propulsionMode = Enums::PropulsionMode::BikeWheel;
  if (physics) {
    physics->SetEnergy(1.0f);
    physics->TutorialLimits = false;
    physics->ForgetLastStep();
  }
  if (parts) {
    if (engine::SceneObject* intact = parts->defaultCollider.Get()) intact->SetActive(true);
    if (engine::SceneObject* broken = parts->crashedCollider.Get()) broken->SetActive(false);
    parts->SetDetachablePartsConnected(true);
    for (const engine::Ref<engine::SceneObject>& wire : parts->wireObjects)
      if (engine::SceneObject* live = wire.Get()) live->SetActive(true);
  }
  attemptEnded = false;
  landed = false;
  crashed = false;
  canCrash = true;
  energyConsumptionEnabled = true;
  if (controls) {
    controls->ClearControls();
    controls->SetEnabled(true);
  }
  if (GameplayAudioManager* audio = GameplayAudioManager::Instance()) audio->StopMusic();
  for (Autopilot* autopilot : GetSceneObject().GetComponents<Autopilot>()) engine::Destroy(*autopilot);

  float groundHeight = 0.0f;
  if (TerrainManager* terrain = TerrainManager::Instance()) {
    // The terrain has to be reset before its height is read, or the bicycle would be placed by the
    // previous landscape. A ground height of 12 gives a spawn height of 13; without a terrain the
    // ground counts as 0.
    terrain->ResetTerrainManager();
    groundHeight = terrain->GetHeightAtPosition(0.0f, ZPlaneCoordinate);
  }
  if (ChunkManager* chunks = ChunkManager::Instance()) chunks->ResetChunkManager();
  transform.SetPositionAndRotation(engine::Vector3(0.0f, groundHeight + SpawnHeightOffset, ZPlaneCoordinate),
                                   engine::Rotation::Identity());
  if (body) {
    // Moving the transform leaves the body's motion as it was, so the speed and spin of the last
    // attempt are cleared separately.
    body->SetVelocity(engine::Vector3(0.0f));
    body->SetAngularVelocity(engine::Vector3(0.0f));
  }
  if (CrashDamageManager* damage = CrashDamageManager::Instance()) damage->Reset();
  onBikeReset.Invoke();
}

// A slot with nothing fitted is skipped, and whatever part the bicycle has there stays.
void Bicycle::RefreshConfigurationVisuals() {
  const SO_BicycleConfiguration* config = Configuration.Get();
  if (!config || !parts) return;
  if (const SO_BicycleComponent* propeller = config->Propeller()) parts->SpawnPropellerComponent(*propeller);
  if (const SO_BicycleComponent* wings = config->Wings()) parts->SpawnWingsComponent(*wings);
  if (const SO_BicycleComponent* chain = config->ChainWheel()) parts->SpawnChainWheelComponent(*chain);
}

void Bicycle::StartEndingCutscene() {
  // Hiding the flight with nothing to show instead would leave the player on an empty slope with no way on:
  // without its template the ending is skipped and the game goes straight back to the shed.
  if (!endingCutscene) {
    engine::Log::Error("Bicycle: no endingCutscene to play; back to the shed");
    if (GameManager* manager = GameManager::Instance()) manager->GoToMainMenuScene();
    return;
  }
  const engine::Ref<Bicycle> self(this);
  // Position, canvas and template are copied out before the bicycle is deactivated, so the steps
  // after that no longer depend on it. Without camera effects this runs at once, with no fade.
  auto start = [self] {
    Bicycle* bike = self.Get();
    if (!bike) return;
    if (BicycleRecords* own = bike->records.Get()) own->DestroyHavrel();
    const engine::Vector3 position = bike->GetTransform().Position();
    const engine::Ref<engine::SceneObject> canvas = bike->gameplayCanvas;
    const engine::Ref<engine::Prefab> ending = bike->endingCutscene;
    bike->GetSceneObject().SetActive(false);
    if (engine::SceneObject* screen = canvas.Get()) screen->SetActive(false);
    if (const engine::Prefab* scene = ending.Get()) engine::Instantiate(*scene, position, engine::Rotation::Identity());
    if (CameraEffects* effects = CameraEffects::OfMainCamera()) effects->FadeOut();
  };
  if (CameraEffects* effects = CameraEffects::OfMainCamera()) effects->FadeIn(start);
  else start();
}

}  // namespace game
