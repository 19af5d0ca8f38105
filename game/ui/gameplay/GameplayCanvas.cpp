/*
 * Follows an attempt from start to end screen and passes the screen's buttons on to the bicycle,
 * the game manager and the tutorial. Start subscribes to the events of the bicycle, its records
 * and its rider; a landing starts its end-screen routine at once, while a crash waits for the
 * rider to get up. Both routines prepare the screens, wait, then show one, and their handle sits
 * in showUICoroutine. A restart or a reset stops that routine first, so an old result cannot
 * appear over a new attempt.
 */
#include "game/ui/gameplay/GameplayCanvas.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/flow/GameManager.h"
#include "game/progress/BicycleRecords.h"
#include "game/rider/BicycleRider.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/gameplay/LandedScreenController.h"
#include "game/ui/gameplay/RewardScreenController.h"

namespace game {
namespace {

void SetObjectActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* target = object.Get()) target->SetActive(active);
}

}  // namespace

void GameplayCanvas::Reflect(engine::TypeBuilder<GameplayCanvas>& type) {
  type.Field("home", &GameplayCanvas::home)
      .Field("restart", &GameplayCanvas::restart)
      .Field("controls", &GameplayCanvas::controls)
      .Field("minimap", &GameplayCanvas::minimap)
      .Field("energyBar", &GameplayCanvas::energyBar)
      .Field("landedScreen", &GameplayCanvas::landedScreen)
      .Field("rewardScreen", &GameplayCanvas::rewardScreen);
}

void GameplayCanvas::Start() {
  SetGameUIVisible(true);
  if (LandedScreenController* landed = landedScreen.Get()) landed->Show(false);
  if (RewardScreenController* reward = rewardScreen.Get()) {
    reward->Show(false);
    // The reward screen keeps this action, so it holds a Ref and looks the canvas up when claimed,
    // rather than a raw this that could dangle. If the canvas or its landed screen is gone by
    // then, the claim shows nothing.
    const engine::Ref<GameplayCanvas> self(this);
    reward->SetClaimAction([self] {
      GameplayCanvas* canvas = self.Get();
      if (LandedScreenController* landed = canvas ? canvas->landedScreen.Get() : nullptr) landed->Show(true);
    });
  }

  Bicycle* bike = Bicycle::Instance();
  if (!bike) {
    engine::Log::Warning("GameplayCanvas: there is no bicycle in the scene; the screen shows no attempt's end");
    return;
  }
  // The tokens belong to this bicycle's events, so it is remembered for Unsubscribe instead of
  // asking Instance again, which may name another object or none by then.
  subscribedBike = bike;
  resetToken = bike->onBikeReset.Subscribe([this] { OnBicycleReset(); });
  crashedToken = bike->onAttemptCrashed.Subscribe([this] { EndAttemptByCrashing(); });
  // Records and rider are optional: without records no landing is reported here, and without a
  // rider no crashed screen follows a crash.
  if (BicycleRecords* records = bike->Records()) {
    subscribedRecords = records;
    landedToken = records->onAttemptLanded.Subscribe([this](float time, float distance, engine::Vector3 landingPosition,
                                                            bool distanceRecord, SO_BicycleComponent* unlockedComponent,
                                                            bool achievedGameCompleted) {
      EndAttemptByLanding(time, distance, landingPosition, distanceRecord, unlockedComponent, achievedGameCompleted);
    });
  }
  if (BicycleRider* rider = bike->Rider()) {
    subscribedRider = rider;
    getUpToken = rider->onRiderGetUp.Subscribe([this] { OnRiderGetUp(); });
  }
}

void GameplayCanvas::OnDestroy() { Unsubscribe(); }

void GameplayCanvas::Unsubscribe() {
  if (Bicycle* bike = subscribedBike.Get()) {
    bike->onBikeReset.Unsubscribe(resetToken);
    bike->onAttemptCrashed.Unsubscribe(crashedToken);
  }
  if (BicycleRecords* records = subscribedRecords.Get()) records->onAttemptLanded.Unsubscribe(landedToken);
  if (BicycleRider* rider = subscribedRider.Get()) rider->onRiderGetUp.Unsubscribe(getUpToken);
  // With the refs emptied, a second call hands no token back twice.
  subscribedBike.Reset();
  subscribedRecords.Reset();
  subscribedRider.Reset();
}

// Looked up on each call and null without a bicycle, in which case the button handlers below drop
// the press.
BicycleControls* GameplayCanvas::Controls() const {
  Bicycle* bike = Bicycle::Instance();
  return bike ? bike->Controls() : nullptr;
}

void GameplayCanvas::LeftButtonDown() {
  if (BicycleControls* input = Controls()) input->SetTiltLeftPressed(true);
}

void GameplayCanvas::LeftButtonUp() {
  if (BicycleControls* input = Controls()) input->SetTiltLeftPressed(false);
}

void GameplayCanvas::RightButtonDown() {
  if (BicycleControls* input = Controls()) input->SetTiltRightPressed(true);
}

void GameplayCanvas::RightButtonUp() {
  if (BicycleControls* input = Controls()) input->SetTiltRightPressed(false);
}

void GameplayCanvas::GoButtonDown() {
  if (BicycleControls* input = Controls()) input->SetGoForwardPressed(true);
}

void GameplayCanvas::GoButtonUp() {
  if (BicycleControls* input = Controls()) input->SetGoForwardPressed(false);
}

void GameplayCanvas::GoToMainMenu() {
  GameManager* manager = GameManager::Instance();
  // Without a game manager (the flight scene started on its own) there is no shed to go to.
  if (!manager) {
    engine::Log::Warning("GameplayCanvas: no GameManager to load the shed; staying in the flight scene");
    return;
  }
  // The shed opens facing the build plan, where a part the flight unlocked waits.
  manager->LookAtBuildPlanWhenEnteringWorkshop = true;
  manager->GoToMainMenuScene();
}

void GameplayCanvas::RestartGame() {
  // A tutorial step may have paused the game; the fade and the reset run in physics steps.
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ResumeGame();
  // Stopped before the screens are hidden: a routine still in its wait would otherwise show one
  // again after the restart.
  StopUICoroutine();
  if (LandedScreenController* landed = landedScreen.Get()) landed->Show(false);
  if (RewardScreenController* reward = rewardScreen.Get()) reward->Show(false);
  if (Bicycle* bike = Bicycle::Instance()) bike->FadeBicycleReset();
}

void GameplayCanvas::RestartTutorial() {
  // The reset that follows lets the tutorial manager start again from the first step.
  TutorialManager::ForgetProgress();
  RestartGame();
}

void GameplayCanvas::TriggerEndingCutscene() {
  if (Bicycle* bike = Bicycle::Instance()) bike->StartEndingCutscene();
}

// False again once the routine has ended, even though showUICoroutine still holds its handle.
bool GameplayCanvas::IsShowingEndScreen() const { return IsRoutineRunning(showUICoroutine); }

void GameplayCanvas::OnBicycleReset() {
  StopUICoroutine();
  SetGameUIVisible(true);
  // A game-completing landing hid the navigation too, so both groups are restored whatever the
  // attempt's end was.
  SetNavigationUIVisible(true);
}

void GameplayCanvas::EndAttemptByLanding(float time, float distance, engine::Vector3 landingPosition,
                                         bool distanceRecord, SO_BicycleComponent* unlockedComponent,
                                         bool achievedGameCompleted) {
  (void)landingPosition;
  // Replaces a routine that may be waiting, since showUICoroutine can hold only one handle and an
  // overwritten one could no longer be stopped.
  StopUICoroutine();
  SetGameUIVisible(false);
  // After the game-completing landing the only way on is the ending.
  if (achievedGameCompleted) SetNavigationUIVisible(false);
  // The component goes in as a Ref because the routine outlives this call; a null pointer gives an
  // empty Ref, read there as nothing unlocked.
  showUICoroutine = StartRoutine(ShowLandingScreen(
      time, distance, distanceRecord, engine::Ref<SO_BicycleComponent>(unlockedComponent), achievedGameCompleted));
}

void GameplayCanvas::EndAttemptByCrashing() {
  // No routine starts here: the crashed screen is begun by OnRiderGetUp, and its wait counts from
  // the get-up.
  StopUICoroutine();
  SetGameUIVisible(false);
}

void GameplayCanvas::OnRiderGetUp() {
  const Bicycle* bike = Bicycle::Instance();
  // A rider that falls after a landing does not turn it into a crash.
  if (bike && bike->Landed()) return;
  StopUICoroutine();
  showUICoroutine = StartRoutine(ShowCrashedScreen());
}

engine::Routine GameplayCanvas::ShowLandingScreen(float time, float distance, bool distanceRecord,
                                                  engine::Ref<SO_BicycleComponent> unlockedComponent,
                                                  bool achievedGameCompleted) {
  const bool unlocked = static_cast<bool>(unlockedComponent);
  if (LandedScreenController* landed = landedScreen.Get()) {
    landed->SetFinalTime(time);
    landed->SetFinalDistance(distance, distanceRecord, true);
    landed->SetItemUnlocked(unlocked);
    landed->ConfigureButtons(achievedGameCompleted, true);
  }
  if (RewardScreenController* reward = rewardScreen.Get()) reward->SetUnlockedComponent(unlockedComponent.Get());

  // With a record the screen comes after 6 seconds, without one after 1.5.
  co_await engine::WaitForSeconds(distanceRecord ? RECORD_SHOW_UI_WAIT_TIME : SHOW_UI_WAIT_TIME);

  // With a component unlocked only the reward screen opens here; the landed screen, already filled
  // in, follows from the claim action set in Start.
  if (unlocked) {
    if (RewardScreenController* reward = rewardScreen.Get()) reward->Show(true);
  } else if (LandedScreenController* landed = landedScreen.Get()) {
    landed->Show(true);
  }
}

engine::Routine GameplayCanvas::ShowCrashedScreen() {
  if (RewardScreenController* reward = rewardScreen.Get()) reward->Show(false);
  const Bicycle* bike = Bicycle::Instance();
  const BicycleRecords* records = bike ? bike->Records() : nullptr;
  if (LandedScreenController* landed = landedScreen.Get()) {
    // The distance is read before the wait and is 0 without records.
    landed->SetFinalDistance(records ? records->CurrentAttemptDistance() : 0.0f, false, false);
    landed->SetItemUnlocked(false);
    landed->ConfigureButtons(false, false);
  }

  co_await engine::WaitForSeconds(SHOW_UI_WAIT_TIME);

  // The pointer is fetched again after the wait instead of kept across it, as the screen may be
  // gone by now.
  if (LandedScreenController* landed = landedScreen.Get()) {
    // Read after the wait: the crash damage manager saves the get-up's pain index in its own handler.
    landed->SetPainIndex();
    landed->Show(true);
  }
}

void GameplayCanvas::SetGameUIVisible(bool visible) {
  SetObjectActive(controls, visible);
  SetObjectActive(minimap, visible);
  SetObjectActive(energyBar, visible);
}

void GameplayCanvas::SetNavigationUIVisible(bool visible) {
  SetObjectActive(home, visible);
  SetObjectActive(restart, visible);
}

void GameplayCanvas::StopUICoroutine() {
  if (showUICoroutine.Valid()) StopRoutine(showUICoroutine);
  // The empty handle keeps a later call from stopping the same routine twice.
  showUICoroutine = engine::RoutineHandle();
}

}  // namespace game
