/*
 * Moves a winged bicycle along the test course by stepping its own position and velocity in the
 * x-y plane, with the ground height taken from TestScene. Each fixed step reads the player's or
 * the autopilot's controls, advances the current phase (ready, run-up, airborne, then landed or
 * crashed) and writes the result to the transform through Place. LateUpdate then eases the camera
 * after that transform. Reset puts the ride back at the start; with the autopilot on, a landed
 * glider is left where it stopped.
 */
#include "apps/pedalwing/demo/DemoGlider.h"

#include <algorithm>
#include <cmath>

#include "apps/pedalwing/demo/TestScene.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/VectorMath.h"
#include "engine/platform/Input.h"

namespace pedalwing {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;
using engine::Vector2;
using engine::Vector3;

constexpr float GRAVITY = 9.81f;
constexpr float PEDAL_ACCELERATION = 3.2f;
constexpr float BRAKE_DECELERATION = 6.0f;
constexpr float ROLLING_DRAG = 0.012f;  // per (m/s)², air and tyres together
constexpr float TAKE_OFF_LIFT = 5.5f;   // upward speed given by the take-off, m/s
constexpr float CRUISE_SPEED = 25.0f;
constexpr float PITCH_AUTHORITY = 7.0f;  // m/s² of climb or dive at full stick
constexpr float SINK_DAMPING = 0.9f;
constexpr float GLIDE_SINK = 1.2f;
constexpr float AUTOPILOT_ALTITUDE = 14.0f;
constexpr float RESTART_DELAY = 4.0f;
const Vector3 CAMERA_OFFSET(-3.5f, 3.0f, -8.5f);
const Vector3 CAMERA_LOOK_AHEAD(4.0f, 0.6f, 0.0f);

float GroundAt(float x) { return TestScene::GroundHeight(x, TestScene::RIDING_PLANE_Z); }
// The two samples lie 1 m apart, so their difference is already rise over run; downhill is
// negative.
float SlopeAt(float x) { return (GroundAt(x + 0.5f) - GroundAt(x - 0.5f)); }

}  // namespace

// The camera is kept as a plain pointer, so its object has to outlive the glider.
DemoGlider::DemoGlider(bool autopilot, engine::Transform& camera) : autopilot(autopilot), camera(&camera) {}

void DemoGlider::Start() { Reset(); }

void DemoGlider::Reset() {
  phase = Phase::Ready;
  position = Vector2(START_X, GroundAt(START_X));
  velocity = Vector2(0.0f);
  phaseTime = 0.0f;
  flightDistance = 0.0f;
  tumble = 0.0f;
  Place();
}

float DemoGlider::Altitude() const { return position.y - GroundAt(position.x); }

DemoGlider::Controls DemoGlider::ReadControls() const {
  Controls controls;
  controls.pedal = Input::GetKey(Key::Right) || Input::GetKey(Key::D) || Input::GetGamepadButton(GamepadButton::A) ||
                   Input::GetGamepadAxis(GamepadAxis::RightTrigger) > 0.3f;
  controls.brake =
      Input::GetKey(Key::Left) || Input::GetKey(Key::A) || Input::GetGamepadAxis(GamepadAxis::LeftTrigger) > 0.3f;
  controls.takeOff = Input::GetKey(Key::Space) || Input::GetGamepadButton(GamepadButton::B);
  float pitch = Input::GetGamepadAxis(GamepadAxis::LeftY);
  if (Input::GetKey(Key::Up) || Input::GetKey(Key::W)) pitch += 1.0f;
  if (Input::GetKey(Key::Down) || Input::GetKey(Key::S)) pitch -= 1.0f;
  // Stick and keys add up before the clamp: half stick plus Up gives 1.5 and counts as 1, while Up
  // and Down together cancel out.
  controls.pitch = std::clamp(pitch, -1.0f, 1.0f);
  return controls;
}

DemoGlider::Controls DemoGlider::AutopilotControls() const {
  Controls controls;
  // Ready counts too, because FixedUpdate leaves that phase only when the pedal is held.
  controls.pedal = phase == Phase::RunUp || phase == Phase::Ready;
  controls.takeOff = phase == Phase::RunUp && velocity.x >= TAKE_OFF_SPEED;
  if (phase == Phase::Airborne) {
    // Hold a height over the ground, then glide down gently to land.
    const float groundFall = SlopeAt(position.x) * velocity.x;  // vertical speed of the ground below, m/s
    // The height error becomes a climb rate relative to the ground: at 4 m up it asks for (14 − 4)
    // × 0.4 = 4 m/s. Past the descent point a steady −2.5 m/s closes on the ground, well under the
    // 6 m/s that counts as a crash.
    const float relative = position.x < AUTOPILOT_DESCENT_X ? (AUTOPILOT_ALTITUDE - Altitude()) * 0.4f : -2.5f;
    const float wanted = groundFall + relative;
    // What holds that sink rate steady, plus a correction towards it.
    const float hold = (wanted + GLIDE_SINK) * SINK_DAMPING;
    controls.pitch = std::clamp((hold + (wanted - velocity.y) * 2.0f) / PITCH_AUTHORITY, -1.0f, 1.0f);
  }
  return controls;
}

void DemoGlider::FixedUpdate() {
  const float dt = engine::Time::FixedDeltaTime();
  phaseTime += dt;
  // A restart ends the step here, as Reset has already placed the glider.
  if (!autopilot && engine::Input::GetKeyDown(Key::R)) {
    Reset();
    return;
  }
  const Controls controls = autopilot ? AutopilotControls() : ReadControls();
  switch (phase) {
    case Phase::Ready:
      if (controls.pedal) {
        phase = Phase::RunUp;
        phaseTime = 0.0f;
      }
      break;
    case Phase::RunUp: {
      const float slope = SlopeAt(position.x);
      // Metres of surface per metre of x, which converts between horizontal speed and speed along
      // the slope. At a slope of −0.21 it is 1.022, and gravity adds 9.81 × 0.21 / 1.022, about
      // 2.0 m/s².
      const float along = std::sqrt(1.0f + slope * slope);
      float speed = velocity.x * along;
      // Gravity along the slope, pedalling, braking and drag.
      speed +=
          (-GRAVITY * slope / along + (controls.pedal ? PEDAL_ACCELERATION : 0.0f) - ROLLING_DRAG * speed * speed) * dt;
      if (controls.brake) speed = std::max(0.0f, speed - BRAKE_DECELERATION * dt);
      // On an uphill stretch the bicycle stops instead of rolling backwards.
      speed = std::max(0.0f, speed);
      velocity.x = speed / along;
      position.x += velocity.x * dt;
      position.y = GroundAt(position.x);
      velocity.y = SlopeAt(position.x) * velocity.x;
      // The limit is 12 m/s along the surface, so a player can leave earlier than the autopilot,
      // which waits for 15 m/s horizontally.
      if (controls.takeOff && speed >= TAKE_OFF_SPEED * 0.8f) {
        phase = Phase::Airborne;
        phaseTime = 0.0f;
        takeOffX = position.x;
        // The lift is added to the vertical speed of following the slope, so it is a climb
        // relative to the ground, not to the horizon.
        velocity.y += TAKE_OFF_LIFT;
        position.y += 0.05f;
      }
      break;
    }
    case Phase::Airborne: {
      // Wings hold the glide near cruise speed; the stick trades sink for climb.
      velocity.x += (CRUISE_SPEED - velocity.x) * 0.4f * dt;
      // The damping settles on a steady rate: −1.2 m/s with the stick centred, about +6.6 at full
      // climb and −9.0 at full dive.
      velocity.y += (controls.pitch * PITCH_AUTHORITY - (velocity.y + GLIDE_SINK) * SINK_DAMPING) * dt;
      position += velocity * dt;
      flightDistance = position.x - takeOffX;
      const float ground = GroundAt(position.x);
      if (position.y <= ground) {
        const float groundVertical = SlopeAt(position.x) * velocity.x;
        // Measured against the ground's own fall: sinking at 8 m/s over ground that drops at 5 m/s
        // is an impact of only 3.
        const float impact = groundVertical - velocity.y;  // speed into the ground
        position.y = ground;
        phaseTime = 0.0f;
        phase = impact > CRASH_IMPACT_SPEED ? Phase::Crashed : Phase::Landed;
      }
      break;
    }
    case Phase::Landed:
    case Phase::Crashed: {
      const float deceleration = phase == Phase::Crashed ? 9.0f : 4.0f;
      velocity.x = std::max(0.0f, velocity.x - deceleration * dt);
      position.x += velocity.x * dt;
      position.y = GroundAt(position.x);
      if (phase == Phase::Crashed) tumble = std::min(90.0f, tumble + 360.0f * dt);
      // Both conditions matter: from 25 m/s a landing takes 6.25 s to roll out, longer than the
      // delay, while a crash stops in under 3 s and then waits.
      if (phaseTime > RESTART_DELAY && velocity.x <= 0.0f && !autopilot) Reset();
      break;
    }
  }
  // Starts over before the built ground runs out, in whatever phase and with the autopilot too.
  if (position.x > TestScene::LENGTH - 60.0f) Reset();
  Place();
}

void DemoGlider::Place() {
  engine::Transform& transform = GetTransform();
  float pitch = 0.0f;
  // The floor of 1 m/s keeps the nose from swinging to vertical when there is hardly any forward
  // speed.
  if (phase == Phase::Airborne) pitch = std::atan2(velocity.y, std::max(velocity.x, 1.0f));
  else pitch = std::atan(SlopeAt(position.x));
  // Nose up is a positive turn about z; a crash lays the bicycle on its side (about its own x).
  const engine::Quaternion attitude = engine::Rotation::AngleAxis(glm::degrees(pitch), Vector3(0, 0, 1)) *
                                      engine::Rotation::AngleAxis(-tumble, Vector3(1, 0, 0));
  transform.SetPositionAndRotation(Vector3(position.x, position.y, TestScene::RIDING_PLANE_Z), attitude);
}

void DemoGlider::LateUpdate() {
  const Vector3 target = GetTransform().Position();
  const Vector3 wanted = target + CAMERA_OFFSET;
  // Only the first frame jumps to the glider. Reset leaves this flag set, so after a restart the
  // camera travels back smoothly.
  if (!cameraPlaced) {
    camera->SetPosition(wanted);
    cameraPlaced = true;
  } else {
    camera->SetPosition(engine::VectorMath::SmoothDamp(camera->Position(), wanted, cameraVelocity, 0.25f, 200.0f,
                                                       std::max(engine::Time::DeltaTime(), 1e-4f)));
  }
  camera->LookAt(target + CAMERA_LOOK_AHEAD);
}

}  // namespace pedalwing
