#include "apps/pedalwing/flight/FlightPilot.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Rotation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/world/TerrainManager.h"

namespace pedalwing {
namespace {
// Seconds of the current turn the lean looks ahead.
constexpr float LOOK_AHEAD = 0.25f;
constexpr float RUN_UP_LEAD = 3.0f;
}  // namespace

void FlightPilot::Start() {
  bike = game::Bicycle::Instance();
  NewAttempt();
}

void FlightPilot::NewAttempt() {
  airborneFrames = 0;
  endedSeconds = 0.0f;
  misjudgeLanding = engine::Random::Value() < MISJUDGED_LANDING_CHANCE;
}

float FlightPilot::Pitch() const {
  const float z = engine::Rotation::EulerAngles(bike->GetTransform().Rotation()).z;
  return z >= 180.0f ? z - 360.0f : z;
}

float FlightPilot::SlopeAngle() const {
  const game::TerrainManager* terrain = game::TerrainManager::Instance();
  if (!terrain) return 0.0f;
  const float x = bike->GetTransform().Position().x;
  const float z = game::Bicycle::ZPlaneCoordinate;
  const float rise = terrain->GetHeightAtPosition(x + 1.0f, z) - terrain->GetHeightAtPosition(x - 1.0f, z);
  return std::atan2(rise, 2.0f) * engine::Mathf::Rad2Deg;
}

void FlightPilot::HoldPitch(float target, float band) {
  const float predicted = Pitch() + bike->Body()->AngularVelocity().z * engine::Mathf::Rad2Deg * LOOK_AHEAD;
  bike->Controls()->SetTiltLeftPressed(predicted < target - band);
  bike->Controls()->SetTiltRightPressed(predicted > target + band);
}

void FlightPilot::Update() {
  game::Bicycle* ridden = bike.Get();
  if (!ridden || !ridden->Controls() || !ridden->Body() || !ridden->Physics()) return;
  if (ridden->AttemptEnded()) {
    endedSeconds += engine::Time::DeltaTime();
    if (endedSeconds >= RESTART_DELAY && !ridden->IsReseting()) ridden->FadeBicycleReset();
    return;
  }
  if (endedSeconds > 0.0f) NewAttempt();
  game::BicycleControls& controls = *ridden->Controls();
  const float altitude = ridden->GetAltitude();
  if (!ridden->PropellerLockedIn) {
    controls.SetGoForwardPressed(true);
    if (ridden->IsInAir()) {
      HoldPitch(SlopeAngle() + RUN_UP_LEAD, RUN_UP_LEAD);
    } else {
      controls.SetTiltLeftPressed(false);
      controls.SetTiltRightPressed(false);
    }
    airborneFrames = ridden->IsInAir() ? airborneFrames + 1 : 0;
    if (airborneFrames > TAKE_OFF_FRAMES && altitude > TAKE_OFF_ALTITUDE &&
        ridden->Body()->Velocity().x > TAKE_OFF_SPEED)
      controls.TogglePropulsionPressed();
  } else if (ridden->Physics()->Energy() > 0.0f) {
    controls.SetGoForwardPressed(true);
    HoldPitch(CLIMB_PITCH, 2.0f);
  } else {
    controls.SetGoForwardPressed(false);
    const float flare = misjudgeLanding ? MISJUDGED_PITCH : FLARE_PITCH;
    HoldPitch(altitude < FLARE_ALTITUDE ? SlopeAngle() + flare : GLIDE_PITCH, 2.0f);
  }
}

}  // namespace pedalwing
