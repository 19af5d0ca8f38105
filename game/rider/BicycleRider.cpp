/*
 * Moves the rider between three conditions: posed on the bicycle, loose as a ragdoll, and getting
 * up on the ground. While riding, the animator is mostly off: FixedUpdate eases the standing,
 * stationary and lean values, and Update turns them into hip, neck and scarf poses. SetRagdoll
 * hands the bones to physics or takes them back; once the lower body has rested long enough, GetUp
 * stands the rider up. The bicycle's crash event changes only the face and the loose parts, not
 * the ragdoll, while its reset event brings the rider back to the seat from any of these
 * conditions.
 */
#include "game/rider/BicycleRider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationClipAsset.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LimbSolver.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Rotation.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/GameplayAudioManager.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/bicycle/ChainWheel.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/rider/BoneTrasformMemory.h"
#include "game/rider/CharacterCollisionPart.h"
#include "game/rider/DetachableCharacterPart.h"
#include "game/world/TerrainManager.h"

namespace game {
namespace {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Components of type T on the object and its active descendants.
template <class T>
std::vector<engine::Ref<T>> CollectActive(const engine::SceneObject& root) {
  std::vector<engine::Ref<T>> found;
  for (T* component : root.GetComponentsInChildren<T>()) found.emplace_back(component);
  return found;
}

// The same, less those on objects that carry a DetachableCharacterPart: the loose parts have their own
// bodies and colliders.
template <class T>
std::vector<engine::Ref<T>> CollectWithoutLooseParts(const engine::SceneObject& root) {
  std::vector<engine::Ref<T>> found = CollectActive<T>(root);
  std::erase_if(found, [](const engine::Ref<T>& component) {
    return component->GetSceneObject().template GetComponent<DetachableCharacterPart>() != nullptr;
  });
  return found;
}

}  // namespace

// The bicycle, the animator and the lists of bodies, colliders, solvers and loose parts are not
// listed here, since Awake finds them in the hierarchy.
void BicycleRider::Reflect(engine::TypeBuilder<BicycleRider>& type) {
  using R = BicycleRider;
  type.Field("getUpContainer", &R::getUpContainer)
      .Field("hair", &R::hair)
      .Field("flatCap", &R::flatCap)
      .Field("scarf", &R::scarf)
      .Field("scarfAlign", &R::scarfAlign)
      .Field("pullLeverClip", &R::pullLeverClip)
      .Field("defaultFace", &R::defaultFace)
      .Field("winFace", &R::winFace)
      .Field("loseFace", &R::loseFace)
      .Field("deadFace", &R::deadFace)
      .Field("hipBone", &R::hipBone)
      .Field("neckBone", &R::neckBone)
      .Field("lowerBodyBone", &R::lowerBodyBone)
      .Field("rightFootIKTarget", &R::rightFootIKTarget)
      .Field("leftHandJoint", &R::leftHandJoint)
      .Field("rightHandJoint", &R::rightHandJoint)
      .Field("sittingPosition", &R::sittingPosition)
      .Field("standingPositionUp", &R::standingPositionUp)
      .Field("standingPositionDown", &R::standingPositionDown)
      .Field("stationaryPosition", &R::stationaryPosition)
      .Field("stationaryFootPosition", &R::stationaryFootPosition);
}

// The bicycle is looked up among the parents once, here. The reference is kept because GetUp later
// moves the rider out from under it, and a reset must still find the way back.
void BicycleRider::Awake() {
  engine::SceneObject& own = GetSceneObject();
  bike = own.GetComponentInParent<Bicycle>();
  animator = own.GetComponent<engine::Animator>();

  ragdollBodies = CollectWithoutLooseParts<engine::RigidBody>(own);
  ragdollColliders = CollectWithoutLooseParts<engine::Collider>(own);
  IKControllers = CollectActive<engine::LimbSolver>(own);
  detachableParts = CollectActive<DetachableCharacterPart>(own);

  // SetRagdoll restores the bones through this component when a reset asks for it.
  for (const engine::Ref<engine::RigidBody>& body : ragdollBodies)
    body->GetSceneObject().AddComponent<BoneTrasformMemory>();
  // One per object: two colliders on one bone would otherwise count each contact twice.
  for (const engine::Ref<engine::Collider>& collider : ragdollColliders) {
    engine::SceneObject& object = collider->GetSceneObject();
    if (!object.GetComponent<CharacterCollisionPart>()) object.AddComponent<CharacterCollisionPart>();
  }

  if (Bicycle* owner = bike.Get()) {
    crashToken = owner->onAttemptCrashed.Subscribe([this] { CrashRider(); });
    resetToken = owner->onBikeReset.Subscribe([this] { ResetRider(); });
    subscribed = true;
  } else if (Enabled()) {
    // A switched-off rider (the shed's dressed model) stands without a bicycle on purpose.
    engine::Log::Warning("BicycleRider on '" + own.Path() + "' finds no Bicycle above it");
  }
}

// The tokens mean something only if Awake subscribed. The bicycle may also be gone before the
// rider, and then there is nothing left to unsubscribe from.
void BicycleRider::OnDestroy() {
  if (!subscribed) return;
  if (Bicycle* owner = bike.Get()) {
    owner->onAttemptCrashed.Unsubscribe(crashToken);
    owner->onBikeReset.Unsubscribe(resetToken);
  }
}

// The foot target's local position is read after the reset and kept as the place StepGroundStance
// eases the foot back to when the bicycle rides on.
void BicycleRider::Start() {
  ResetRider();
  initialScarfAlignRotation = engine::Rotation::Identity();
  if (engine::SceneObject* foot = rightFootIKTarget.Get())
    initialRightFootPosition = foot->GetTransform().LocalPosition();
}

// Judges top speed by the balance of forces, not by speed. Drag against the motion is negative
// along x, so a thrust of 10 with a drag of -9.8 leaves 0.2; the rider is at top speed when that
// remainder is below the limit of the current propulsion mode. Without a bicycle, configuration or
// physics the answer is false.
bool BicycleRider::IsMaxSpeed() const {
  const Bicycle* owner = bike.Get();
  if (!owner) return false;
  const SO_BicycleConfiguration* config = owner->Configuration.Get();
  const BicyclePhysics* physics = owner->Physics();
  if (!config || !physics) return false;
  const float drag = physics->Drag().x;
  if (owner->PropulsionMode() == Enums::PropulsionMode::Propeller)
    return config->GetPropellerThrust() + drag < MAX_SPEED_PROPELLER_FORCE;
  return config->GetWheelThrust() + drag < MAX_SPEED_WHEEL_FORCE;
}

float BicycleRider::ForwardSpeed() const {
  const Bicycle* owner = bike.Get();
  const BicyclePhysics* physics = owner ? owner->Physics() : nullptr;
  return physics ? physics->ForwardSpeed() : 0.0f;
}

// Holding the forward control ends the stance at once, even before the bicycle has gained any
// speed.
bool BicycleRider::IsStanding() const {
  const Bicycle* owner = bike.Get();
  const BicycleControls* controls = owner ? owner->Controls() : nullptr;
  const bool go = controls && controls->GoForward();
  return ForwardSpeed() < standingSpeedTreshold && !go;
}

bool BicycleRider::LeverPullRunning() const { return leverRunning && IsRoutineRunning(LeverCoroutine); }

// The order matters. The rider returns to the model wrapper first, since GetUp may have parented
// it elsewhere; then the bones are restored and the sitting pose is applied over them; the hands
// take hold last, because their joints anchor at the pose they find.
void BicycleRider::ResetRider() {
  Bicycle* owner = bike.Get();
  const BicycleParts* parts = owner ? owner->Parts() : nullptr;
  if (engine::SceneObject* wrapper = parts ? parts->modelWrapper.Get() : nullptr) {
    engine::Transform& transform = GetTransform();
    transform.SetParent(&wrapper->GetTransform(), true);
    transform.SetLocalPosition(engine::Vector3(0.0f));
    transform.SetLocalEulerAngles(SEAT_EULER_ANGLES);
  }
  SetRagdoll(false, true, true);
  ResetSittingPose();
  SetHandleHolding(true);
  SetExpression(Enums::FacialExpression::Default);
  SetDetachablePartsConnected(true);
}

void BicycleRider::RestartAnimator() {
  engine::Animator* controller = animator.Get();
  if (!controller) return;
  // Enabling starts the controller over from its default state; an enabled one is started over directly.
  // Toggling the component rather than the rider's object keeps the bodies, colliders and routines below
  // it untouched.
  if (controller->Enabled()) {
    controller->Restart();
  } else {
    controller->SetEnabled(true);
  }
}

void BicycleRider::DisableAnimator() {
  if (engine::Animator* controller = animator.Get()) controller->SetEnabled(false);
}

// The animator is switched on just long enough to write the sitting pose, advanced by hand, and
// switched off again. Left on, it would go on writing the bones that Update and the limb solvers
// pose during the ride.
void BicycleRider::ResetSittingPose() {
  RestartAnimator();
  if (engine::Animator* controller = animator.Get()) {
    controller->Play(STATE_SITTING);
    controller->Update(SITTING_POSE_SECONDS);
  }
  DisableAnimator();
}

void BicycleRider::SetRagdoll(bool value, bool updateLimbIK, bool resetBoneTransforms) {
  ragdollEnabled = value;
  if (value) DisableAnimator();
  // A lever pull is cancelled in both directions. Otherwise its routine would wake later, switch
  // the propulsion and turn the limb solvers on under a rider who is falling or has just been
  // reset. Cancelled in its first half, the pull never switches to the propeller.
  if (leverRunning) {
    StopRoutine(LeverCoroutine);
    LeverCoroutine = {};
    leverRunning = false;
  }
  const Bicycle* owner = bike.Get();
  // With no history yet, the bodies keep whatever velocity they have when they are released.
  const bool hasHistory = owner && !owner->velocityHistory.empty();
  for (const engine::Ref<engine::RigidBody>& ref : ragdollBodies) {
    engine::RigidBody* body = ref.Get();
    if (!body) continue;
    body->SetIsKinematic(!value);
    if (value) {
      // The bicycle's velocity from before the impact: the rider flies on with the momentum it had.
      if (hasHistory) body->SetVelocity(owner->velocityHistory.front());
      body->SetAngularVelocity(engine::Vector3(0.0f));
    } else if (resetBoneTransforms) {
      // GetUp asks for no restoring, so the bones stay as the fall left them; ResetRider asks for
      // it.
      if (BoneTrasformMemory* memory = body->GetSceneObject().GetComponent<BoneTrasformMemory>()) memory->Restore();
    }
  }
  for (const engine::Ref<engine::Collider>& ref : ragdollColliders)
    if (engine::Collider* collider = ref.Get()) collider->SetEnabled(value);
  // Solvers and ragdoll exclude each other: a solver left on would keep posing limbs that physics
  // now moves.
  if (updateLimbIK) SetLimbIK(!value);
  if (value)
    if (GameplayAudioManager* audio = GameplayAudioManager::Instance()) audio->PlayFallOffSound();
}

// The last SetActive decides: true goes off then on and ends holding, false goes on then off and
// ends released. A missing joint is skipped.
void BicycleRider::SetHandleHolding(bool value) {
  holdingHandles = value;
  for (const engine::Ref<engine::Joint>* joint : {&leftHandJoint, &rightHandJoint}) {
    engine::Joint* live = joint->Get();
    if (!live) continue;
    // Off and on again re-anchors an already active joint at the hand's current pose.
    live->GetSceneObject().SetActive(!value);
    live->GetSceneObject().SetActive(value);
  }
}

void BicycleRider::SetLimbIK(bool value) {
  for (const engine::Ref<engine::LimbSolver>& ref : IKControllers)
    if (engine::LimbSolver* solver = ref.Get()) solver->SetEnabled(value);
}

void BicycleRider::EnableAllIKControllers() { SetLimbIK(true); }

// The name must match exactly, and each solver on an object of that name is switched off, not just
// the first.
void BicycleRider::DisableIKControllersByName(std::string_view gameObjectName) {
  for (const engine::Ref<engine::LimbSolver>& ref : IKControllers)
    if (engine::LimbSolver* solver = ref.Get(); solver && solver->GetSceneObject().Name() == gameObjectName)
      solver->SetEnabled(false);
}

void BicycleRider::SetExpression(Enums::FacialExpression value) {
  const std::pair<engine::SceneObject*, Enums::FacialExpression> faces[] = {
      {defaultFace.Get(), Enums::FacialExpression::Default},
      {winFace.Get(), Enums::FacialExpression::Win},
      {loseFace.Get(), Enums::FacialExpression::Lose},
      {deadFace.Get(), Enums::FacialExpression::Dead}};
  // Every face is set, not only the wanted one, so the former expression disappears in the same
  // call.
  for (const auto& [face, expression] : faces)
    if (face) face->SetActive(expression == value);
}

// Attaches or releases the loose parts and records which, so that StepHatFlyingOff does not
// release them a second time. A released hat also gets a push and a spin to carry it off.
void BicycleRider::SetDetachablePartsConnected(bool value) {
  detachablePartsConnected = value;
  for (const engine::Ref<DetachableCharacterPart>& ref : detachableParts) {
    DetachableCharacterPart* part = ref.Get();
    if (!part) continue;
    if (value) {
      part->Attach();
      continue;
    }
    part->Detach(*this);
    if (part->hat) {
      if (engine::RigidBody* body = part->RigidBody()) {
        body->AddTorque(HAT_TORQUE, engine::ForceMode::Force);
        body->AddForce(HAT_FORCE, engine::ForceMode::Force);
      }
    }
  }
  // The hair is shown exactly while the parts are off, since the hat no longer covers it.
  if (engine::SceneObject* hairObject = hair.Get()) hairObject->SetActive(!value);
}

void BicycleRider::CrashRider() {
  SetExpression(Enums::FacialExpression::Lose);
  SetDetachablePartsConnected(false);
}

// Without a clip the length is 0, so both waits of the lever routine are zero but the switch to
// the propeller still takes place.
float BicycleRider::PullLeverLength() const {
  const engine::AnimationClipAsset* clip = pullLeverClip.Get();
  return clip ? clip->Length() : 0.0f;
}

// Plays the lever animation with the pulling hand's solver off, so that the animation and not the
// solver moves that hand. The routine started here switches the propulsion and later gives the
// hand back. A second pull during the first replaces it, and its timing starts over.
void BicycleRider::PullPropellerLever(bool propellerSwitchTurbulence) {
  RestartAnimator();
  if (engine::Animator* controller = animator.Get()) controller->SetTrigger(TRIGGER_LEVER);
  DisableIKControllersByName(LEVER_HAND);
  if (leverRunning) StopRoutine(LeverCoroutine);
  leverRunning = true;
  LeverCoroutine = StartRoutine(WaitForLeverPullFinished(propellerSwitchTurbulence));
  // If the routine is not running after the start, the flag must not stay up, or the pull would
  // seem to go on.
  if (!IsRoutineRunning(LeverCoroutine)) leverRunning = false;
}

// The propulsion changes at the middle of the clip: with a clip of 2 seconds the propeller takes
// over after 1 second and the rider is back in the riding pose after 2.
engine::Routine BicycleRider::WaitForLeverPullFinished(bool shake) {
  const float half = PullLeverLength() * 0.5f;
  co_await engine::WaitForSeconds(half);
  if (Bicycle* owner = bike.Get()) {
    owner->SetPropulsionMode(Enums::PropulsionMode::Propeller);
    if (shake && owner->Physics()) owner->Physics()->Shake();
  }
  co_await engine::WaitForSeconds(half);
  // The solvers come back before the animator goes off, and the hands are anchored after both, the
  // reverse of how the pull began.
  EnableAllIKControllers();
  DisableAnimator();
  SetHandleHolding(true);
  lean = 0.0f;
  LeverCoroutine = {};
  leverRunning = false;
}

// Turns a settled ragdoll into a standing animation at the spot where it lies. Without a lower
// body bone nothing happens and the rider stays a ragdoll.
void BicycleRider::GetUp() {
  engine::SceneObject* lowerBody = lowerBodyBone.Get();
  if (!lowerBody) return;
  const engine::Vector3 worldUp(0.0f, 1.0f, 0.0f);
  // Read before anything is moved, as the facing decides which of the two animations fits.
  const engine::Vector3 lowerForward = lowerBody->GetTransform().Forward();

  engine::Transform& transform = GetTransform();
  engine::SceneObject* container = getUpContainer.Get();
  // Without a container the rider stands on its own, never on the tumbling bicycle.
  transform.SetParent(container ? &container->GetTransform() : nullptr, true);
  SetRagdoll(false, false, false);
  // SetRagdoll was told to leave the solvers alone, as it would have turned them on; they must be
  // off while the animation moves the limbs.
  SetLimbIK(false);

  // Taken before the rider's own transform moves, because the lower body hangs below it and would
  // move along.
  const engine::Vector3 lowerPosition = lowerBody->GetTransform().Position();
  engine::Vector3 ground = lowerPosition;
  if (TerrainManager* terrain = TerrainManager::Instance())
    ground = terrain->GetRaycastPointAtCoordinates(lowerPosition.x, lowerPosition.z);
  transform.SetPosition(ground);

  // A body lying exactly on its side counts as lying on its back.
  const bool faceDown = glm::dot(lowerForward, worldUp) < 0.0f;
  const engine::Vector3 up = lowerBody->GetTransform().Up();
  // The body's up axis, flattened to the ground, gives the heading, reversed for a rider on the
  // back. With up at (0.6, 0.8, 0) the heading is (0.6, 0, 0) face down and (-0.6, 0, 0)
  // otherwise. If up is exactly vertical nothing remains to look along, and the rider keeps its
  // rotation.
  const engine::Vector3 heading = faceDown ? engine::Vector3(up.x, 0.0f, up.z) : engine::Vector3(-up.x, 0.0f, -up.z);
  if (glm::dot(heading, heading) > 0.0f) transform.LookAt(ground + heading, worldUp);

  // Unlike in the sitting pose, the animator stays on afterwards so that the chosen animation can
  // play.
  RestartAnimator();
  if (engine::Animator* controller = animator.Get())
    controller->Play(faceDown ? STATE_GET_UP_FRONT : STATE_GET_UP_BACK);
  onRiderGetUp.Invoke();
}

void BicycleRider::Update() {
  engine::Animator* scarfController = scarf.Get();
  // Physics owns the bones of a ragdoll, so hip and neck are left alone and the scarf falls slack.
  if (ragdollEnabled) {
    if (scarfController) scarfController->SetFloat(SCARF_BLEND, 0.0f);
    return;
  }
  const Bicycle* owner = bike.Get();
  const BicycleParts* parts = owner ? owner->Parts() : nullptr;
  const ChainWheel* chain = parts ? parts->chainWheel.Get() : nullptr;

  if (engine::SceneObject* hip = hipBone.Get()) {
    const float crank = chain ? chain->Rotation() * engine::Mathf::Deg2Rad : 0.0f;
    // The hip rises and falls twice per crank turn.
    const float phase = Clamp01(0.5f + 0.5f * std::sin(2.0f * crank));
    const float standing = Clamp01(standingFactor);
    const float stationary = Clamp01(stationaryFactor);
    // Three blends in a row, the later one winning: pedalling height first, then from seated to
    // standing, then towards the stationary position. With both factors at 1 the hip is at the
    // stationary position, whatever the crank does.
    const engine::Vector3 standingPoint = standingPositionDown + (standingPositionUp - standingPositionDown) * phase;
    const engine::Vector3 seated = sittingPosition + (standingPoint - sittingPosition) * standing;
    const engine::Vector3 target = seated + (stationaryPosition - seated) * stationary;
    hip->GetTransform().SetLocalPosition(target * HIP_POSITION_SCALE);
    hip->GetTransform().SetLocalEulerAngles(
        engine::Vector3(HIP_PITCH - HIP_STATIONARY_PITCH * stationary + HIP_LEAN_PITCH * lean, 0.0f, 0.0f));
  }
  if (engine::SceneObject* neck = neckBone.Get(); neck && owner) {
    const engine::Transform& frame = owner->GetTransform();
    engine::Transform& neckTransform = neck->GetTransform();
    // The rider looks along the bicycle's right axis, tipped slightly down. Using the bicycle's
    // own up keeps the head aligned with it when it pitches.
    neckTransform.LookAt(neckTransform.Position() + frame.Right() - NECK_LOOK_DROP * frame.Up(), frame.Up());
  }
  if (scarfController) {
    // Squared, so the scarf hardly stirs at low speed: twice the speed gives four times the blend.
    const float streaming = SCARF_SPEED_FACTOR * ForwardSpeed();
    scarfController->SetFloat(SCARF_BLEND, streaming * streaming);
  }
}

void BicycleRider::LateUpdate() {
  engine::SceneObject* align = scarfAlign.Get();
  if (!align) return;
  engine::Transform& transform = align->GetTransform();
  if (ragdollEnabled) {
    transform.SetRotation(initialScarfAlignRotation);
    return;
  }
  // LookAt is used only to work out the fully streaming rotation, which is read back below in
  // local terms and blended with the resting one. A streaming value of 0.5 turns the scarf a
  // quarter of the way.
  transform.LookAt(transform.Position() + engine::Vector3(1.0f, 0.0f, 0.0f));
  const float streaming = SCARF_SPEED_FACTOR * ForwardSpeed();
  transform.SetLocalRotation(
      engine::Rotation::Slerp(initialScarfAlignRotation, transform.LocalRotation(), Clamp01(streaming * streaming)));
}

void BicycleRider::FixedUpdate() {
  // GetUp may end the ragdoll inside this step; the riding pose then takes over from the next step
  // on.
  if (ragdollEnabled) {
    StepRagdollSettling();
  } else {
    StepRidingPose();
  }
  StepGroundStance();
  StepHatFlyingOff();
}

// Movement is measured from a reference point, not from the step before, so slow sliding does not
// pass for rest. With a threshold of 0.1 and a drift of 0.03 a step, the fourth step is 0.12 away,
// which moves the reference there and starts the count again.
void BicycleRider::StepRagdollSettling() {
  const engine::SceneObject* lowerBody = lowerBodyBone.Get();
  if (!lowerBody) return;
  const engine::Vector3 position = lowerBody->GetTransform().Position();
  if (glm::length(position - sleepyRagdollPositionReference) < sleepyRagdollDistanceTreshold) {
    ++sleepyRagdollFrames;
    if (sleepyRagdollFrames >= SLEEPY_RAGDOLL_STEPS) GetUp();
  } else {
    sleepyRagdollPositionReference = position;
    sleepyRagdollFrames = 0;
  }
}

// Standing up for a boost drops the tilt from the target, so the rider straightens while the
// standing factor rises.
void BicycleRider::StepRidingPose() {
  const Bicycle* owner = bike.Get();
  const BicycleControls* controls = owner ? owner->Controls() : nullptr;
  float target = 0.0f;
  if (owner && owner->StandingBoost()) {
    standingFactor += (1.0f - standingFactor) * FACTOR_EASING;
  } else {
    standingFactor += (0.0f - standingFactor) * FACTOR_EASING;
    target = controls ? controls->Tilt() : 0.0f;
  }
  // A damped spring: the velocity carries over between steps, so the lean can swing past its
  // target. With a stiffness of 10, a damping of 0.8 and a target of 1, the lean goes from 0 to
  // 0.08 and then to about 0.218. A larger stiffness value makes the pull weaker. No step length
  // enters, so the feel depends on the physics rate.
  leanVelocity = (leanVelocity + (target - lean) / LEAN_STIFFNESS) * LEAN_DAMPING;
  lean += leanVelocity;
  sleepyRagdollFrames = 0;
}

// In the air and after a crash the stationary factor and the foot keep their last values instead
// of easing either way.
void BicycleRider::StepGroundStance() {
  const Bicycle* owner = bike.Get();
  if (!owner || owner->Crashed() || !owner->IsOnGround()) return;
  engine::SceneObject* foot = rightFootIKTarget.Get();
  if (IsStanding()) {
    stationaryFactor += (1.0f - stationaryFactor) * FACTOR_EASING;
    if (foot) {
      engine::Transform& transform = foot->GetTransform();
      // The offset is added in world axes, so the foot reaches for the same spot beside the
      // bicycle however it is pitched. The way back below works in local space, as the pedalling
      // foot must move with the bicycle.
      const engine::Vector3 down = owner->GetTransform().Position() + stationaryFootPosition;
      transform.SetPosition(transform.Position() + (down - transform.Position()) * FOOT_EASING);
    }
  } else {
    stationaryFactor += (0.0f - stationaryFactor) * FACTOR_EASING;
    if (foot) {
      engine::Transform& transform = foot->GetTransform();
      transform.SetLocalPosition(transform.LocalPosition() +
                                 (initialRightFootPosition - transform.LocalPosition()) * FOOT_EASING);
    }
  }
}

// Only unbroken top speed counts: a single step below it starts the count again. Once the parts
// are off the check rests until a reset attaches them.
void BicycleRider::StepHatFlyingOff() {
  if (!detachablePartsConnected) return;
  if (IsMaxSpeed()) {
    ++hatFlyingOffFrames;
    if (hatFlyingOffFrames >= HAT_FLYING_OFF_STEPS) SetDetachablePartsConnected(false);
  } else {
    hatFlyingOffFrames = 0;
  }
}

}  // namespace game
