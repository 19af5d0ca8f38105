#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Enums.h"

namespace engine {
class AnimationClipAsset;
class Animator;
class Collider;
class Joint;
class LimbSolver;
class RigidBody;
}  // namespace engine

namespace game {

class Bicycle;
class DetachableCharacterPart;

// The character on the bicycle. While riding its pose is procedural: a sitting pose applied once and frozen,
// limb solvers on the pedals and the handlebar, and a hip moved by the pedal stroke, by standing on the
// pedals and by coming to a halt. A lever pull switches the bicycle to the propeller half-way through its
// clip. A crash turns the body into a ragdoll that keeps the bicycle's momentum from before the impact; once
// it has lain still for SLEEPY_RAGDOLL_STEPS physics steps the rider gets up and raises onRiderGetUp. Every
// bicycle reset puts it back on the saddle.
class BicycleRider : public engine::Behaviour {
 public:
  // The ragdoll's physics layer.
  static constexpr int RIDER_LAYER = 12;
  static constexpr const char* RIDER_LAYER_NAME = "Rider";
  static constexpr float sleepyRagdollDistanceTreshold = 0.1f;
  static constexpr float standingSpeedTreshold = 0.5f;
  // Consecutive settled physics steps before the ragdoll gets up.
  static constexpr int SLEEPY_RAGDOLL_STEPS = 50;
  // Consecutive physics steps at top speed that blow the hat off.
  static constexpr int HAT_FLYING_OFF_STEPS = 30;
  // Net driving force (N) under which each propulsion counts as at its top speed.
  static constexpr float MAX_SPEED_WHEEL_FORCE = 0.7f;
  static constexpr float MAX_SPEED_PROPELLER_FORCE = 2.1f;
  // The hip positions are authored ten thousand times larger than the hip's local units.
  static constexpr float HIP_POSITION_SCALE = 0.0001f;
  // Share of the remaining way the eased factors and the foot target move per physics step.
  static constexpr float FACTOR_EASING = 0.05f;
  static constexpr float FOOT_EASING = 0.15f;
  // Lean spring: the gap is divided by the stiffness, the velocity damped by the damping per step.
  static constexpr float LEAN_STIFFNESS = 20.0f;
  static constexpr float LEAN_DAMPING = 0.8f;
  // Hip pitch: its base, how far a halt bends it, and degrees per unit of lean.
  static constexpr float HIP_PITCH = -90.0f;
  static constexpr float HIP_STATIONARY_PITCH = 25.0f;
  static constexpr float HIP_LEAN_PITCH = 15.0f;
  // How far below the bicycle's right axis the neck looks.
  static constexpr float NECK_LOOK_DROP = 0.3f;
  // Scarf streaming per m/s of forward speed, squared: full at 20 m/s.
  static constexpr float SCARF_SPEED_FACTOR = 0.05f;
  // The hat's throw when it comes off.
  static constexpr engine::Vector3 HAT_TORQUE{0.0f, 0.0f, 30.0f};
  static constexpr engine::Vector3 HAT_FORCE{0.0f, 100.0f, 0.0f};
  // The rider's seat in the bicycle's model wrapper.
  static constexpr engine::Vector3 SEAT_EULER_ANGLES{0.0f, 90.0f, 0.0f};
  // The sitting pose is applied by advancing its state this far in one update.
  static constexpr float SITTING_POSE_SECONDS = 1.0f;

  static constexpr const char* STATE_SITTING = "sitting";
  static constexpr const char* STATE_GET_UP_FRONT = "get_up_front";
  static constexpr const char* STATE_GET_UP_BACK = "get_up_back";
  static constexpr const char* TRIGGER_LEVER = "lever";
  static constexpr const char* SCARF_BLEND = "Blend";
  static constexpr const char* LEVER_HAND = "hand.L";

  engine::Event<> onRiderGetUp;

  engine::Ref<engine::SceneObject> getUpContainer;
  engine::Ref<engine::SceneObject> hair;
  engine::Ref<engine::SceneObject> flatCap;
  engine::Ref<engine::Animator> scarf;
  engine::Ref<engine::SceneObject> scarfAlign;
  engine::Quaternion initialScarfAlignRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector3 initialRightFootPosition{0.0f};
  engine::Ref<engine::AnimationClipAsset> pullLeverClip;
  engine::Ref<engine::SceneObject> defaultFace;
  engine::Ref<engine::SceneObject> winFace;
  engine::Ref<engine::SceneObject> loseFace;
  engine::Ref<engine::SceneObject> deadFace;
  engine::Ref<engine::SceneObject> hipBone;
  engine::Ref<engine::SceneObject> neckBone;
  engine::Ref<engine::SceneObject> lowerBodyBone;
  engine::Ref<engine::SceneObject> rightFootIKTarget;
  engine::Ref<engine::Joint> leftHandJoint;
  engine::Ref<engine::Joint> rightHandJoint;
  engine::Vector3 sittingPosition{0.0f};
  engine::Vector3 standingPositionUp{0.0f};
  engine::Vector3 standingPositionDown{0.0f};
  engine::Vector3 stationaryPosition{0.0f};
  engine::Vector3 stationaryFootPosition{0.0f};

  static void Reflect(engine::TypeBuilder<BicycleRider>& type);
  std::string TypeName() const override { return "BicycleRider"; }
  // After the wheels have read their contacts (IsOnGround), before the records measure the step.
  int ExecutionOrder() const override { return 0; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void SetRagdoll(bool value, bool updateLimbIK, bool resetBoneTransforms);
  void SetHandleHolding(bool value);
  void SetLimbIK(bool value);
  void EnableAllIKControllers();
  void ResetSittingPose();
  void PullPropellerLever(bool propellerSwitchTurbulence);
  void GetUp();
  void SetExpression(Enums::FacialExpression value);
  void SetDetachablePartsConnected(bool value);
  // Whether the net driving force of the current propulsion has nearly vanished.
  bool IsMaxSpeed() const;
  bool IsStanding() const;

  bool DetachablePartsConnected() const { return detachablePartsConnected; }
  bool RagdollEnabled() const { return ragdollEnabled; }
  bool HoldingHandles() const { return holdingHandles; }
  bool LeverPullRunning() const;
  Bicycle* Bike() const { return bike.Get(); }
  engine::Animator* GetAnimator() const { return animator.Get(); }

  float Lean() const { return lean; }
  float LeanVelocity() const { return leanVelocity; }
  float StandingFactor() const { return standingFactor; }
  float StationaryFactor() const { return stationaryFactor; }
  int SleepyRagdollFrames() const { return sleepyRagdollFrames; }
  int HatFlyingOffFrames() const { return hatFlyingOffFrames; }
  const std::vector<engine::Ref<engine::RigidBody>>& RagdollBodies() const { return ragdollBodies; }
  const std::vector<engine::Ref<engine::Collider>>& RagdollColliders() const { return ragdollColliders; }
  const std::vector<engine::Ref<engine::LimbSolver>>& LimbSolvers() const { return IKControllers; }
  const std::vector<engine::Ref<DetachableCharacterPart>>& DetachableParts() const { return detachableParts; }

 private:
  void RestartAnimator();
  void DisableAnimator();
  void CrashRider();
  void ResetRider();
  void DisableIKControllersByName(std::string_view gameObjectName);
  engine::Routine WaitForLeverPullFinished(bool shake);
  float PullLeverLength() const;
  void StepRagdollSettling();
  void StepRidingPose();
  void StepGroundStance();
  void StepHatFlyingOff();
  float ForwardSpeed() const;

  engine::Ref<Bicycle> bike;
  engine::Ref<engine::Animator> animator;
  bool detachablePartsConnected = false;
  bool ragdollEnabled = false;
  bool holdingHandles = false;
  float lean = 0.0f;
  float leanVelocity = 0.0f;
  float standingFactor = 0.0f;
  float stationaryFactor = 0.0f;
  engine::Vector3 sleepyRagdollPositionReference{0.0f};
  int sleepyRagdollFrames = 0;
  int hatFlyingOffFrames = 0;
  bool leverRunning = false;
  engine::RoutineHandle LeverCoroutine;
  std::vector<engine::Ref<engine::RigidBody>> ragdollBodies;
  std::vector<engine::Ref<engine::Collider>> ragdollColliders;
  std::vector<engine::Ref<engine::LimbSolver>> IKControllers;
  std::vector<engine::Ref<DetachableCharacterPart>> detachableParts;
  engine::Event<>::Token crashToken = 0;
  engine::Event<>::Token resetToken = 0;
  bool subscribed = false;
};

}  // namespace game
