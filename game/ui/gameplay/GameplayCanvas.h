#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

class Bicycle;
class BicycleControls;
class BicycleRecords;
class BicycleRider;
class LandedScreenController;
class RewardScreenController;
class SO_BicycleComponent;

// The flight scene's screen: the on-screen controls, minimap, energy bar and navigation while an attempt
// runs; when it ends, a pause in game time and then the reward screen (a component was unlocked) or straight
// the landed or crashed screen. At most one end-screen routine runs: every attempt end and every reset stops
// the one before.
class GameplayCanvas : public engine::Behaviour {
 public:
  // Seconds of game time between an attempt's end (or the rider's get-up) and its screen.
  static constexpr float SHOW_UI_WAIT_TIME = 1.5f;
  // After a distance record the camera visits the record flag first.
  static constexpr float RECORD_SHOW_UI_WAIT_TIME = 6.0f;

  engine::Ref<engine::SceneObject> home;
  engine::Ref<engine::SceneObject> restart;
  engine::Ref<engine::SceneObject> controls;
  engine::Ref<engine::SceneObject> minimap;
  engine::Ref<engine::SceneObject> energyBar;
  engine::Ref<LandedScreenController> landedScreen;
  engine::Ref<RewardScreenController> rewardScreen;

  static void Reflect(engine::TypeBuilder<GameplayCanvas>& type);
  std::string TypeName() const override { return "GameplayCanvas"; }

  void Start() override;
  void OnDestroy() override;

  void LeftButtonDown();
  void LeftButtonUp();
  void RightButtonDown();
  void RightButtonUp();
  void GoButtonDown();
  void GoButtonUp();
  void GoToMainMenu();
  void RestartGame();
  void RestartTutorial();
  void TriggerEndingCutscene();

  // Whether an end-screen routine is still counting down to its screen.
  bool IsShowingEndScreen() const;

 private:
  void OnBicycleReset();
  void EndAttemptByLanding(float time, float distance, engine::Vector3 landingPosition, bool distanceRecord,
                           SO_BicycleComponent* unlockedComponent, bool achievedGameCompleted);
  void EndAttemptByCrashing();
  void OnRiderGetUp();
  engine::Routine ShowLandingScreen(float time, float distance, bool distanceRecord,
                                    engine::Ref<SO_BicycleComponent> unlockedComponent, bool achievedGameCompleted);
  engine::Routine ShowCrashedScreen();
  void SetGameUIVisible(bool visible);
  void SetNavigationUIVisible(bool visible);
  void StopUICoroutine();
  void Unsubscribe();
  BicycleControls* Controls() const;

  engine::RoutineHandle showUICoroutine;
  engine::Ref<Bicycle> subscribedBike;
  engine::Ref<BicycleRecords> subscribedRecords;
  engine::Ref<BicycleRider> subscribedRider;
  engine::Event<>::Token resetToken = 0;
  engine::Event<>::Token crashedToken = 0;
  engine::Event<>::Token getUpToken = 0;
  uint64_t landedToken = 0;
};

}  // namespace game
