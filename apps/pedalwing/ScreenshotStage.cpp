/*
 * Drives a run to a named state by acting on the scene as a player would. AddWhenSceneLoads plants
 * a component in the matching scene, and its Update then branches by scene: the shed and the
 * start-up scene each have a routine of their own, and the flight is handled in Update itself.
 * Progress is kept in one-way flags and in timers fed by the frame's delta time, so that one-time
 * steps are not repeated on later frames. Each load of the scene creates a new component, which
 * starts with these cleared.
 */
#include "apps/pedalwing/ScreenshotStage.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/flow/GameManager.h"
#include "game/flow/StartupFlow.h"
#include "game/progress/AI_GameEnd.h"
#include "game/progress/BicycleRecords.h"
#include "game/progress/DataManager.h"
#include "game/shed/BuildInteractable.h"
#include "game/shed/CustomizeInteractable.h"
#include "game/shed/ExitInteractable.h"
#include "game/shed/SettingsInteractable.h"
#include "game/ui/gameplay/GameplayCanvas.h"
#include "game/ui/gameplay/LandedScreenController.h"
#include "game/ui/gameplay/RewardScreenController.h"
#include "game/ui/menus/GdprModal.h"

namespace pedalwing {

// Names must match exactly, case included; anything else gives nullopt. They repeat the list in
// the command line's --stage message and help text, so the three change together.
std::optional<ScreenshotStage::Stage> ScreenshotStage::Parse(std::string_view name) {
  if (name == "flight") return Stage::Flight;
  if (name == "reward") return Stage::Reward;
  if (name == "landed") return Stage::Landed;
  if (name == "crashed") return Stage::Crashed;
  if (name == "ending") return Stage::Ending;
  if (name == "shed") return Stage::Shed;
  if (name == "bench") return Stage::Bench;
  if (name == "door") return Stage::Door;
  if (name == "settings") return Stage::Settings;
  if (name == "customization") return Stage::Customization;
  if (name == "consent") return Stage::Consent;
  if (name == "comic") return Stage::Comic;
  return std::nullopt;
}

// Stages not named here fall through to the gameplay scene, so a new stage for the shed or the
// start-up scene has to be added to one of these tests.
const char* ScreenshotStage::SceneOf(Stage stage) {
  if (stage == Stage::Consent || stage == Stage::Comic) return game::StartupFlow::STARTUP_SCENE_NAME;
  const bool shed = stage == Stage::Shed || stage == Stage::Bench || stage == Stage::Door || stage == Stage::Settings ||
                    stage == Stage::Customization;
  return shed ? game::GameManager::MAIN_MENU_SCENE_NAME : game::GameManager::GAMEPLAY_SCENE_NAME;
}

void ScreenshotStage::AddWhenSceneLoads(engine::Engine& engine, Stage stage) {
  // The stage is captured by value because the subscription outlives this call.
  engine.Scenes().onSceneLoaded.Subscribe([stage](engine::Scene& scene) {
    if (scene.Name() != SceneOf(stage)) return;
    // The parts are fitted while the scene-loaded event is being handled, so that the bicycle
    // starts with them.
    if (stage == Stage::Ending) FitBestParts();
    scene.CreateObject("Screenshot Stage").AddComponent<ScreenshotStage>().stage = stage;
  });
}

void ScreenshotStage::Update() {
  if (SceneOf(stage) == game::GameManager::MAIN_MENU_SCENE_NAME) {
    UpdateShed();
    return;
  }
  if (SceneOf(stage) == game::StartupFlow::STARTUP_SCENE_NAME) {
    UpdateIntro();
    return;
  }
  game::Bicycle* bike = game::Bicycle::Instance();
  // Without a bicycle there is nothing to steer or report, so the whole flight part waits for a
  // later frame.
  if (!bike) return;
  engine::Scene& scene = GetSceneObject().GetScene();
  game::AI_FlightBenchmark* benchmark = scene.FindObjectOfType<game::AI_FlightBenchmark>(true);
  // From the first frame on: the benchmark switches itself off when it starts.
  if (!started && benchmark) {
    benchmark->SetBenchmarkEnabled(true);
    started = true;
  }
  if (bike->AttemptEnded() && !reported) {
    reported = true;
    engine::Log::Message(fmt::format("Screenshot stage: the attempt {} at frame {}",
                                     bike->Landed() ? "landed" : "crashed", engine::Time::FrameCount()));
  }

  const game::GameplayCanvas* canvas = scene.FindObjectOfType<game::GameplayCanvas>();
  // Each pointer is tested before its object is asked whether it is active, since the canvas or
  // either screen may be absent.
  const bool endScreen = canvas && ((canvas->landedScreen && canvas->landedScreen->GetSceneObject().ActiveSelf()) ||
                                    (canvas->rewardScreen && canvas->rewardScreen->GetSceneObject().ActiveSelf()));
  if (endScreen && !endScreenReported) {
    endScreenReported = true;
    engine::Log::Message(
        fmt::format("Screenshot stage: the end screen shows from frame {}", engine::Time::FrameCount()));
  }

  const game::BicycleRecords* records = bike->Records();
  game::BicycleControls* controls = bike->Controls();
  if (stage == Stage::Crashed && !bike->AttemptEnded() && controls && records) {
    // The dive begins once the propeller is locked in, the bicycle is in the air and the attempt's
    // clock has passed 0.5 s. From then on diving stays true, so these conditions are not asked
    // again.
    if (!diving && bike->PropellerLockedIn && bike->IsInAir() && records->CurrentAttemptTime() > DIVE_AFTER_SECONDS) {
      diving = true;
      // The benchmark is switched off so that it no longer steers against the dive.
      if (benchmark) benchmark->SetBenchmarkEnabled(false);
    }
    // Pressed again on each frame of the dive, until the attempt ends and the outer test fails.
    if (diving) controls->SetTiltRightPressed(true);
  }

  if (stage == Stage::Ending) UpdateEnding(canvas);
  if (stage == Stage::Landed) {
    game::RewardScreenController* reward = canvas ? canvas->rewardScreen.Get() : nullptr;
    if (reward && reward->GetSceneObject().ActiveSelf()) {
      // Time counts only while the reward screen is active. With steps of 0.25 s the fourth such
      // frame reaches 1.0 and claims.
      rewardShownSeconds += engine::Time::DeltaTime();
      // The player's tap on the claim button.
      if (rewardShownSeconds >= CLAIM_AFTER_SECONDS)
        if (engine::Button* claim = reward->claimButton.Get()) claim->onClick.Invoke();
    }
  }
}

}  // namespace pedalwing

namespace pedalwing {

void ScreenshotStage::UpdateShed() {
  // The plain shed stage only shows the view, and the other stages are finished once their object
  // has been tapped.
  if (stage == Stage::Shed || tapped) return;
  engine::Scene& scene = GetSceneObject().GetScene();
  game::Interactable* target = nullptr;
  // The door is the default, matching the last branch below, which looks for the exit.
  const char* targetName = "door";
  if (stage == Stage::Bench) {
    target = scene.FindObjectOfType<game::BuildInteractable>();
    targetName = "bench";
  } else if (stage == Stage::Settings) {
    target = scene.FindObjectOfType<game::SettingsInteractable>();
    targetName = "settings object";
  } else if (stage == Stage::Customization) {
    target = scene.FindObjectOfType<game::CustomizeInteractable>();
    targetName = "wardrobe";
  } else {
    target = scene.FindObjectOfType<game::ExitInteractable>();
  }
  if (!target) {
    engine::Log::Error(fmt::format("Screenshot stage: the shed has no {} to tap", targetName));
    // Marks the job as done although nothing was tapped; otherwise the same error would be logged
    // on each frame.
    tapped = true;
    return;
  }
  // As a player would, first turn to face it.
  if (shedSeconds == 0.0f) target->MakeCameraOperatorLookAtThisInteractable();
  // Leaving zero here is also what keeps the camera turn above from being asked for again. With
  // steps of 0.25 s the tap comes on the sixth frame, at 1.5 s.
  shedSeconds += engine::Time::DeltaTime();
  if (shedSeconds < TAP_AFTER_SECONDS) return;
  tapped = true;
  target->Interact();
  engine::Log::Message(
      fmt::format("Screenshot stage: the {} tapped at frame {}", targetName, engine::Time::FrameCount()));
}

void ScreenshotStage::UpdateIntro() {
  // The consent stage stops here and leaves the dialog open; only the comic stage goes on to
  // accept it.
  if (stage != Stage::Comic || tapped) return;
  game::GdprModal* consent = GetSceneObject().GetScene().FindObjectOfType<game::GdprModal>();
  // The clock does not run until the dialog exists, so the wait is measured from when it is found
  // and not from the scene's load. With steps of 0.25 s the fifth frame, at 1.25 s, is the first
  // past the 1.2 s limit.
  if (!consent) return;
  introSeconds += engine::Time::DeltaTime();
  if (introSeconds < ACCEPT_AFTER_SECONDS) return;
  tapped = true;
  // The player's tap on the accept button.
  if (engine::Button* accept = consent->acceptBtn.Get()) accept->onClick.Invoke();
  engine::Log::Message(
      fmt::format("Screenshot stage: the privacy policy accepted at frame {}", engine::Time::FrameCount()));
}

}  // namespace pedalwing

namespace pedalwing {

// Needs the data manager with both its configuration and its catalog; if one is missing it logs an
// error and leaves the fitted parts alone.
void ScreenshotStage::FitBestParts() {
  game::DataManager* data = game::DataManager::Instance();
  game::SO_BicycleConfiguration* configuration = data ? data->BicycleConfiguration.Get() : nullptr;
  const game::SO_BicycleComponentsCatalog* catalog = data ? data->ComponentsCatalog.Get() : nullptr;
  if (!configuration || !catalog) {
    engine::Log::Error("Screenshot stage: no bicycle configuration and catalog to fit the best parts to");
    return;
  }
  using Kind = game::SO_BicycleComponent::Kind;
  for (const Kind kind : {Kind::Propeller, Kind::Chain, Kind::Wings}) {
    game::SO_BicycleComponent* best = nullptr;
    // The best part is the one with the highest index, wherever it stands in the list: indices 0,
    // 2, 1 choose 2. Empty entries are skipped, and on a tie the first one found stays.
    for (const engine::Ref<game::SO_BicycleComponent>& entry : catalog->ListOf(kind))
      if (game::SO_BicycleComponent* component = entry.Get(); component && (!best || component->index > best->index))
        best = component;
    // A kind with no usable entry keeps the part it already has.
    if (!best) continue;
    data->UnlockComponent(best);
    if (kind == Kind::Propeller) configuration->SetPropeller(best);
    if (kind == Kind::Chain) configuration->SetChainWheel(best);
    if (kind == Kind::Wings) configuration->SetWings(best);
  }
}

// Runs on each frame of the ending stage and does two separate things: it logs the stop at the
// aeroplane once, and it presses the game-over button once the landed screen has shown it for long
// enough.
void ScreenshotStage::UpdateEnding(const game::GameplayCanvas* canvas) {
  game::Bicycle* bike = game::Bicycle::Instance();
  const game::AI_GameEnd* autopilot = bike ? bike->GetSceneObject().GetComponent<game::AI_GameEnd>() : nullptr;
  if (autopilot && autopilot->StopTriggered() && !stopReported) {
    stopReported = true;
    engine::Log::Message(
        fmt::format("Screenshot stage: the bicycle stopped at the aeroplane at frame {}", engine::Time::FrameCount()));
  }
  const game::LandedScreenController* landed = canvas ? canvas->landedScreen.Get() : nullptr;
  engine::Button* gameOver = landed ? landed->gameOverButton.Get() : nullptr;
  // gameOver can be non-null only if landed is, so testing it first makes the use of landed after
  // it valid. The timer below advances only while both the screen and its button are active.
  if (gameOverPressed || !gameOver || !landed->GetSceneObject().ActiveSelf() ||
      !gameOver->GetSceneObject().ActiveSelf())
    return;
  landedShownSeconds += engine::Time::DeltaTime();
  if (landedShownSeconds < CLAIM_AFTER_SECONDS) return;
  // Set before the click is invoked, so the early return above stops a second press on later
  // frames.
  gameOverPressed = true;
  engine::Log::Message(
      fmt::format("Screenshot stage: the game-over button pressed at frame {}", engine::Time::FrameCount()));
  gameOver->onClick.Invoke();
}

}  // namespace pedalwing
