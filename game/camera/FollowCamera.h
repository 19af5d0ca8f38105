#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// A virtual camera that follows a target: it works out where a camera should stand and how it should face
// (its own object's pose) each frame, and the camera driver on the main camera copies the live one onto the
// rendering camera. The camera stands at the target plus followOffset (world axes: the offset's z is the
// distance across the slope), reaches ahead along the target's velocity, and lags behind per axis by damping,
// with the look-ahead sized to cancel that lag at a steady speed so the framing holds at any speed. It faces
// a fixed world rotation (looking across the slope, pitched down), so the target sits left of centre and the
// slope ahead shows.
class FollowCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> followTarget;
  // Where the camera stands relative to the target, world axes.
  engine::Vector3 followOffset{3.5f, 2.0f, -14.0f};
  // Seconds to close about two thirds of a gap, per world axis; 0 follows rigidly.
  engine::Vector3 damping{0.3f, 0.3f, 0.5f};
  // Seconds of the target's velocity the camera reaches ahead, per axis (0 on z: the bicycle never moves
  // across the slope while it rides).
  engine::Vector3 lookAheadTime{0.3f, 0.3f, 0.0f};
  // Seconds over which the velocity used for look-ahead is smoothed, so bumps do not shake the picture.
  float lookAheadSmoothing = 0.3f;
  // The look-ahead never reaches further than this (m) from the target.
  float lookAheadMaxDistance = 20.0f;
  // Share of the target's height above the ground (found by a ray straight down onto groundLayers) by which
  // the camera drops, at most groundFramingMaxDrop metres: in flight the ground under the target stays in the
  // picture, so it reads as airborne. 0 turns it off.
  float groundFraming = 0.0f;
  float groundFramingMaxDrop = 0.0f;
  int groundLayers = 1;
  // How far down the ray looks for the ground (m).
  float groundProbeDistance = 200.0f;
  // How the camera faces: Euler degrees (x pitches down, y turns).
  engine::Vector3 rotationEuler{7.0f, 0.0f, 0.0f};
  // Vertical field of view the driver gives the camera while this one is live (degrees; 0 leaves it).
  float fieldOfView = 50.0f;
  // Degrees across that the view keeps on screens narrower than it (4:3, portrait) by widening fieldOfView, so
  // the framing of the target does not crop on those; 0 keeps fieldOfView on every screen.
  float minHorizontalFieldOfView = 0.0f;
  // The vertical field of view for a screen of that aspect (width over height): fieldOfView, or wider where
  // minHorizontalFieldOfView asks for it.
  float FieldOfViewFor(float aspect) const;
  // The live virtual camera is the highest priority active, enabled one.
  int priority = 10;

  static void Reflect(engine::TypeBuilder<FollowCamera>& type);
  std::string TypeName() const override { return "FollowCamera"; }
  // After the target's animation settles, before the driver copies the pose.
  int ExecutionOrder() const override { return 100; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Moves straight to the framed spot, forgetting lag and look-ahead: after the target was placed somewhere
  // new (a reset) the camera must not sweep across the world.
  void SnapToTarget();
  // The spot the camera heads for this frame (target + offset + look-ahead).
  engine::Vector3 DesiredPosition() const;
  engine::Quaternion DesiredRotation() const;

  // The live virtual camera, or null.
  static FollowCamera* Live();

 private:
  engine::Vector3 TargetPosition() const;
  engine::Vector3 TargetVelocity() const;
  // How far the camera drops below its offset for the target's height above the ground.
  float GroundDrop() const;

  bool placed = false;
  engine::Vector3 lastTargetPosition{0.0f};
  engine::Vector3 smoothedVelocity{0.0f};
  static std::vector<FollowCamera*>& Enabled();
};

}  // namespace game
