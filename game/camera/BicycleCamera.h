#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Enums.h"

namespace game {

class Bicycle;
class BicycleRecords;
class CameraDriver;
class FollowCamera;
class SO_BicycleComponent;

// On the flight scene's virtual-camera object: decides who moves the flight camera. Normally the follow
// camera on this object drives it through the main camera's driver; after a landing that set a distance
// record (and did not complete the game) the driver lets go and the camera glides on a damped spring to
// above the landing spot, where the record flag stands, until the next reset.
class BicycleCamera : public engine::Behaviour {
 public:
  // The flag-mode spring (FunctionLibrary::Spring), per physics step.
  static constexpr float FLAG_SPRING_MASS = 60.0f;
  static constexpr float FLAG_SPRING_DAMPING = 0.85f;
  // The bicycle's velocity (m/s) over this gives the spring's starting velocity in metres per step.
  static constexpr float FLAG_VELOCITY_DIVISOR = 60.0f;
  // The camera settles this high above the landing spot.
  static constexpr float FLAG_FOCUS_HEIGHT = 1.0f;

  engine::Ref<CameraDriver> cameraDriver;
  Enums::CameraMode cameraMode = Enums::CameraMode::Follow;
  // Metres per physics step.
  engine::Vector3 flagModeVelocity{0.0f};
  engine::Vector3 flagModeFocusPoint{0.0f};

  static void Reflect(engine::TypeBuilder<BicycleCamera>& type);
  std::string TypeName() const override { return "BicycleCamera"; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  FollowCamera* Transposer() const { return transposer.Get(); }

 private:
  void OnAttemptLanded(float time, float distance, engine::Vector3 landingPosition, bool distanceRecord,
                       SO_BicycleComponent* unlockedComponent, bool achievedGameCompleted);
  void OnBikeReset();
  void SetDriverEnabled(bool enabled);

  engine::Ref<FollowCamera> transposer;
  engine::Ref<Bicycle> bike;
  engine::Ref<BicycleRecords> records;
  uint64_t landedToken = 0;
  uint64_t resetToken = 0;
  bool subscribed = false;
};

}  // namespace game
