#pragma once
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Rotation.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/rider/BicycleRider.h"
#include "game/world/TerrainManager.h"

namespace bicycle_test {

// A player's ride, decided once a frame from what the bicycle shows: pedal down the run-up, pull up at top
// speed, engage the propeller once clearly airborne, climb while the energy lasts, then glide and come
// down rear wheel first. Shared by the attempt tests and the flight benchmark.
class ScriptedRider {
 public:
  // Pitch the climb holds, and the glide before the flare, degrees nose up.
  static constexpr float CLIMB_PITCH = 8.0f;
  static constexpr float GLIDE_PITCH = -5.0f;
  // Below this altitude the glide flares to this much nose-up against the slope.
  static constexpr float FLARE_ALTITUDE = 4.0f;
  static constexpr float FLARE_PITCH = 8.0f;
  // Airborne this long, this high and this fast, the run-up is over.
  static constexpr int TAKE_OFF_STEPS = 8;
  static constexpr float TAKE_OFF_ALTITUDE = 1.0f;
  static constexpr float TAKE_OFF_SPEED = 10.0f;

  explicit ScriptedRider(game::Bicycle& bike) : bike(&bike) {}

  // Writes the controls for the next frame.
  void Decide() {
    game::BicycleControls& controls = *bike->Controls();
    const float altitude = bike->GetAltitude();
    if (!bike->PropellerLockedIn) {
      controls.SetGoForwardPressed(true);
      if (bike->IsInAir()) {
        HoldPitch(SlopeAngle() + 3.0f, 3.0f);
      } else if (bike->Rider() && bike->Rider()->IsMaxSpeed()) {
        // The bicycle does not lift off the slope by itself at top speed: pull the nose up.
        bike->Controls()->SetTiltLeftPressed(true);
        bike->Controls()->SetTiltRightPressed(false);
      } else {
        ReleaseLean();
      }
      airborneFrames = bike->IsInAir() ? airborneFrames + 1 : 0;
      if (airborneFrames > TAKE_OFF_STEPS && altitude > TAKE_OFF_ALTITUDE &&
          bike->Body()->Velocity().x > TAKE_OFF_SPEED)
        controls.TogglePropulsionPressed();
    } else if (bike->Physics()->Energy() > 0.0f) {
      controls.SetGoForwardPressed(true);
      HoldPitch(CLIMB_PITCH);
    } else {
      controls.SetGoForwardPressed(false);
      HoldPitch(altitude < FLARE_ALTITUDE ? SlopeAngle() + FLARE_PITCH : GLIDE_PITCH);
    }
  }
  void Restart() { airborneFrames = 0; }

  // Nose-up pitch in degrees, in [-180, 180).
  float Pitch() const {
    const float z = engine::Rotation::EulerAngles(bike->GetTransform().Rotation()).z;
    return z >= 180.0f ? z - 360.0f : z;
  }
  // The slope's angle under the bicycle, degrees (negative downhill); 0 without a terrain.
  float SlopeAngle() const {
    const game::TerrainManager* terrain = game::TerrainManager::Instance();
    if (!terrain) return 0.0f;
    const float x = bike->GetTransform().Position().x;
    const float z = game::Bicycle::ZPlaneCoordinate;
    const float rise = terrain->GetHeightAtPosition(x + 1.0f, z) - terrain->GetHeightAtPosition(x - 1.0f, z);
    return std::atan2(rise, 2.0f) * engine::Mathf::Rad2Deg;
  }
  // Leans towards a pitch, ahead of the turn already under way.
  void HoldPitch(float target, float band = 2.0f) {
    const float predicted = Pitch() + bike->Body()->AngularVelocity().z * engine::Mathf::Rad2Deg * LOOK_AHEAD;
    bike->Controls()->SetTiltLeftPressed(predicted < target - band);
    bike->Controls()->SetTiltRightPressed(predicted > target + band);
  }
  void ReleaseLean() {
    bike->Controls()->SetTiltLeftPressed(false);
    bike->Controls()->SetTiltRightPressed(false);
  }

 private:
  static constexpr float LOOK_AHEAD = 0.25f;

  game::Bicycle* bike;
  int airborneFrames = 0;
};

}  // namespace bicycle_test
