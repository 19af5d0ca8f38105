#include "apps/pedalwing/flight/FlightPilot.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"

namespace pedalwing {

void FlightPilot::Start() {
  bike = game::Bicycle::Instance();
  NewAttempt();
}

void FlightPilot::NewAttempt() {
  endedSeconds = 0.0f;
  misjudgeLanding = engine::Random::Value() < MISJUDGED_LANDING_CHANCE;
  flownHigh = false;
}

void FlightPilot::FixedUpdate() {
  game::Bicycle* ridden = bike.Get();
  if (!misjudgeLanding || !ridden || ridden->AttemptEnded() || !ridden->PropellerLockedIn) return;
  game::BicycleControls* controls = ridden->Controls();
  const engine::RigidBody* body = ridden->Body();
  if (!controls || !body) return;
  const float altitude = ridden->GetAltitude();
  flownHigh = flownHigh || altitude > CRUISE_ALTITUDE;
  // Coming down to land at the end of the flight (not just after the take-off): lean forward, no flare.
  if (flownHigh && ridden->IsInAir() && body->Velocity().y < 0.0f && altitude < MISJUDGED_ALTITUDE) {
    controls->SetTiltLeftPressed(false);
    controls->SetTiltRightPressed(true);
  }
}

void FlightPilot::Update() {
  game::Bicycle* ridden = bike.Get();
  if (!ridden) return;
  // The benchmark switches itself off when it starts; it flies once this has started.
  if (game::AI_FlightBenchmark* pilot = benchmark.Get(); pilot && !pilot->Enabled()) pilot->SetBenchmarkEnabled(true);
  if (!ridden->AttemptEnded()) {
    if (endedSeconds > 0.0f) NewAttempt();
    return;
  }
  endedSeconds += engine::Time::DeltaTime();
  if (endedSeconds >= RESTART_DELAY && !ridden->IsReseting()) ridden->FadeBicycleReset();
}

}  // namespace pedalwing
