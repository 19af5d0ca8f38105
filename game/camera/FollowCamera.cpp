/*
 * Computes a camera pose from a target each frame and keeps the list from which the live camera is
 * chosen. LateUpdate smooths the target's velocity, builds a desired position from offset,
 * look-ahead and ground drop, then closes part of the gap on each axis; rotation is applied
 * without smoothing. The first LateUpdate snaps instead, which seeds the position and velocity
 * that later frames build on.
 */
#include "game/camera/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Rotation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {
namespace {

// Fraction of a gap closed in dt by exponential smoothing with time constant tau.
float Blend(float dt, float tau) {
  // Zero would divide by zero, so it means closing the whole gap. Otherwise the share depends on
  // elapsed time, not frame count: with tau 0.3, a total of 0.3 s closes about 63% of a fixed gap
  // in one frame or in thirty.
  if (tau <= 0.0f) return 1.0f;
  return 1.0f - std::exp(-dt / tau);
}

}  // namespace

void FollowCamera::Reflect(engine::TypeBuilder<FollowCamera>& type) {
  type.Field("followTarget", &FollowCamera::followTarget)
      .Field("followOffset", &FollowCamera::followOffset)
      .Field("damping", &FollowCamera::damping)
      .Field("lookAheadTime", &FollowCamera::lookAheadTime)
      .Field("lookAheadSmoothing", &FollowCamera::lookAheadSmoothing, 0.3f)
      .Field("lookAheadMaxDistance", &FollowCamera::lookAheadMaxDistance, 20.0f)
      .Field("groundFraming", &FollowCamera::groundFraming, 0.0f)
      .Field("groundFramingMaxDrop", &FollowCamera::groundFramingMaxDrop, 0.0f)
      .Field("groundLayers", &FollowCamera::groundLayers, 1)
      .Field("groundProbeDistance", &FollowCamera::groundProbeDistance, 200.0f)
      .Field("rotationEuler", &FollowCamera::rotationEuler)
      .Field("fieldOfView", &FollowCamera::fieldOfView, 50.0f)
      .Field("minHorizontalFieldOfView", &FollowCamera::minHorizontalFieldOfView, 0.0f)
      .Field("priority", &FollowCamera::priority, 10);
}

// Built on the first call, and kept in the order of enabling, which Live() relies on to settle
// ties.
std::vector<FollowCamera*>& FollowCamera::Enabled() {
  static std::vector<FollowCamera*> cameras;
  return cameras;
}

void FollowCamera::OnEnable() { Enabled().push_back(this); }

void FollowCamera::OnDisable() {
  std::vector<FollowCamera*>& cameras = Enabled();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

FollowCamera* FollowCamera::Live() {
  FollowCamera* best = nullptr;
  // Ties go to the one enabled last, as a newly switched-on camera takes over.
  for (FollowCamera* camera : Enabled())
    if (!best || camera->priority >= best->priority) best = camera;
  return best;
}

float FollowCamera::FieldOfViewFor(float aspect) const {
  if (minHorizontalFieldOfView <= 0.0f || aspect <= 0.0f) return fieldOfView;
  // Converts the horizontal angle to a vertical one through the half-width of the view. For 60
  // degrees across, an aspect of 0.5 needs about 98 degrees, which replaces a fieldOfView of 50;
  // an aspect of 2 needs about 32, so 50 stays.
  const float halfWidth = std::tan(glm::radians(minHorizontalFieldOfView) * 0.5f);
  const float needed = glm::degrees(2.0f * std::atan(halfWidth / aspect));
  return std::max(fieldOfView, needed);
}

engine::Vector3 FollowCamera::TargetPosition() const {
  const engine::SceneObject* target = followTarget.Get();
  // Without a target, subtracting the offset here cancels its addition in DesiredPosition, so the
  // camera holds its place apart from look-ahead that is still fading.
  return target ? target->GetTransform().Position() : GetTransform().Position() - followOffset;
}

engine::Vector3 FollowCamera::TargetVelocity() const {
  const engine::SceneObject* target = followTarget.Get();
  if (!target) return engine::Vector3(0.0f);
  if (const engine::RigidBody* body = target->GetComponent<engine::RigidBody>()) return body->Velocity();
  const float dt = engine::Time::DeltaTime();
  // The difference needs a position recorded by an earlier frame and a nonzero time step;
  // otherwise the target counts as still.
  return placed && dt > 0.0f ? (target->GetTransform().Position() - lastTargetPosition) / dt : engine::Vector3(0.0f);
}

float FollowCamera::GroundDrop() const {
  if (groundFraming <= 0.0f || groundFramingMaxDrop <= 0.0f || !followTarget) return 0.0f;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(TargetPosition(), engine::Vector3(0.0f, -1.0f, 0.0f), hit, groundProbeDistance,
                                static_cast<uint32_t>(groundLayers), engine::QueryTriggerInteraction::Ignore))
    return 0.0f;
  // At 10 m up with a share of 0.2 and a limit of 1.5, the drop is 1.5 rather than 2. Ground
  // beyond the probe distance gives no drop at all.
  return std::min(hit.distance * groundFraming, groundFramingMaxDrop);
}

engine::Vector3 FollowCamera::DesiredPosition() const {
  engine::Vector3 ahead = smoothedVelocity * lookAheadTime;
  const float reach = glm::length(ahead);
  // Scales the whole vector, so the direction is kept: 30 m of reach with a limit of 20 is
  // multiplied by two thirds.
  if (reach > lookAheadMaxDistance && reach > 0.0f) ahead *= lookAheadMaxDistance / reach;
  return TargetPosition() + followOffset + ahead - engine::Vector3(0.0f, GroundDrop(), 0.0f);
}

engine::Quaternion FollowCamera::DesiredRotation() const {
  return engine::Rotation::Euler(rotationEuler.x, rotationEuler.y, rotationEuler.z);
}

void FollowCamera::SnapToTarget() {
  // A warp is no motion: only a rigid body's own velocity counts, not the jump since the last frame.
  lastTargetPosition = TargetPosition();
  // Must precede TargetVelocity(), which then returns zero for a target without a rigid body.
  placed = false;
  smoothedVelocity = TargetVelocity();
  GetTransform().SetPositionAndRotation(DesiredPosition(), DesiredRotation());
  placed = true;
}

void FollowCamera::LateUpdate() {
  if (!placed) {
    SnapToTarget();
    return;
  }
  const float dt = engine::Time::DeltaTime();
  const engine::Vector3 velocity = TargetVelocity();
  const float smoothing = Blend(dt, lookAheadSmoothing);
  smoothedVelocity += (velocity - smoothedVelocity) * smoothing;
  // Updated only after TargetVelocity() has measured against the previous frame's position; done
  // earlier, a target without a rigid body would always seem still.
  lastTargetPosition = TargetPosition();

  const engine::Vector3 desired = DesiredPosition();
  engine::Vector3 position = GetTransform().Position();
  // At a steady 10 m/s, damping of 0.3 trails by about 3 m, which a look-ahead time of 0.3 makes
  // up.
  for (int axis = 0; axis < 3; ++axis) position[axis] += (desired[axis] - position[axis]) * Blend(dt, damping[axis]);
  GetTransform().SetPositionAndRotation(position, DesiredRotation());
}

}  // namespace game
