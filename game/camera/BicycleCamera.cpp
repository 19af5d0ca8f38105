#include "game/camera/BicycleCamera.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bicycle/Bicycle.h"
#include "game/camera/CameraDriver.h"
#include "game/camera/FollowCamera.h"
#include "game/core/FunctionLibrary.h"
#include "game/progress/BicycleRecords.h"

namespace game {

void BicycleCamera::Reflect(engine::TypeBuilder<BicycleCamera>& type) {
  type.Field("cameraDriver", &BicycleCamera::cameraDriver)
      .Field("cameraMode", &BicycleCamera::cameraMode, Enums::CameraMode::Follow)
      .Field("flagModeVelocity", &BicycleCamera::flagModeVelocity)
      .Field("flagModeFocusPoint", &BicycleCamera::flagModeFocusPoint);
}

void BicycleCamera::Awake() {
  transposer = GetSceneObject().GetComponent<FollowCamera>();
  cameraMode = Enums::CameraMode::Follow;
  SetDriverEnabled(true);
}

void BicycleCamera::Start() {
  bike = Bicycle::Instance();
  records = bike ? bike->Records() : nullptr;
  if (BicycleRecords* landedSource = records.Get()) {
    landedToken = landedSource->onAttemptLanded.Subscribe(
        [this](float time, float distance, engine::Vector3 landing, bool record, SO_BicycleComponent* unlocked,
               bool completed) { OnAttemptLanded(time, distance, landing, record, unlocked, completed); });
  }
  if (Bicycle* resetSource = bike.Get()) {
    resetToken = resetSource->onBikeReset.Subscribe([this] { OnBikeReset(); });
    subscribed = true;
    // The bicycle may have made its first reset before this started: frame it where it stands now.
    OnBikeReset();
  }
}

void BicycleCamera::OnDestroy() {
  if (!subscribed) return;
  if (BicycleRecords* landedSource = records.Get()) landedSource->onAttemptLanded.Unsubscribe(landedToken);
  if (Bicycle* resetSource = bike.Get()) resetSource->onBikeReset.Unsubscribe(resetToken);
}

void BicycleCamera::SetDriverEnabled(bool enabled) {
  if (CameraDriver* driver = cameraDriver.Get()) driver->SetEnabled(enabled);
}

void BicycleCamera::OnAttemptLanded(float time, float distance, engine::Vector3 landingPosition, bool distanceRecord,
                                    SO_BicycleComponent* unlockedComponent, bool achievedGameCompleted) {
  (void)time;
  (void)distance;
  (void)unlockedComponent;
  // A landing that completes the game leaves the camera following: the ending takes over.
  if (!distanceRecord || achievedGameCompleted) return;
  cameraMode = Enums::CameraMode::Flag;
  SetDriverEnabled(false);
  flagModeFocusPoint = landingPosition + engine::Vector3(0.0f, FLAG_FOCUS_HEIGHT, 0.0f);
  const Bicycle* landed = bike.Get();
  // Entry 0 predates the touchdown: the spring starts out moving the way the bicycle flew.
  flagModeVelocity = landed && !landed->velocityHistory.empty()
                         ? landed->velocityHistory.front() / FLAG_VELOCITY_DIVISOR
                         : engine::Vector3(0.0f);
}

void BicycleCamera::FixedUpdate() {
  if (cameraMode != Enums::CameraMode::Flag) return;
  CameraDriver* driver = cameraDriver.Get();
  if (!driver) return;
  const float acrossZ = transposer ? transposer->followOffset.z : 0.0f;
  const engine::Vector3 target(flagModeFocusPoint.x, flagModeFocusPoint.y, Bicycle::ZPlaneCoordinate + acrossZ);
  engine::Transform& camera = driver->GetTransform();
  camera.SetPosition(
      FunctionLibrary::Spring(camera.Position(), target, flagModeVelocity, FLAG_SPRING_MASS, FLAG_SPRING_DAMPING));
}

void BicycleCamera::OnBikeReset() {
  cameraMode = Enums::CameraMode::Follow;
  // The bicycle stands at the start now: the follow camera frames it at once rather than sweeping back from
  // the last landing, and the driver puts the camera there.
  if (FollowCamera* follow = transposer.Get()) follow->SnapToTarget();
  SetDriverEnabled(true);
  if (CameraDriver* driver = cameraDriver.Get()) driver->Apply();
}

}  // namespace game
