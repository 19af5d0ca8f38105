#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {
class Engine;
}
namespace game {
class GameplayCanvas;
}

namespace pedalwing {

// Brings a run (a screenshot, or a window or browser page stepped at the same fixed step) to one of the flight
// screen's states by playing the attempt the way a player would: the flight benchmark rides and flies, and the
// stage takes the controls or presses a button only where the state asks for it. Nothing restarts, so the end
// screen stays until the screenshot is taken.
//   flight:  the benchmark flies;
//   reward:  it flies to its landing, whose unlock (a fresh store's first long flight) brings the reward screen;
//   landed:  as reward, and the reward is claimed a second after it appears, leading to the landed screen;
//   crashed: a few seconds into the powered flight the stage pushes the nose down until the bicycle hits the
//            ground; the crashed screen follows the rider's get-up;
//   ending:  a player who has unlocked every part flies with the best of each: a landing past the completion
//            distance rides up to the aeroplane for the celebration, the game-over button is pressed a second
//            after it appears, and the ending plays.
// In the shed:
//   shed:    the view from the standing point;
//   bench:   the build bench tapped once the shed has faded in, so its screen opens;
//   door:    the exit door tapped likewise, so the flight loads behind the fade;
//   settings: the settings object tapped likewise, so the settings screen opens;
//   customization: the wardrobe tapped likewise, so the customization screen opens before the rider.
// In the start-up scene, on a fresh store:
//   consent: the privacy consent dialog of the first run;
//   comic:   the dialog accepted a second after it shows, so the intro comic plays.
class ScreenshotStage : public engine::Behaviour {
 public:
  enum class Stage {
    Flight,
    Reward,
    Landed,
    Crashed,
    Ending,
    Shed,
    Bench,
    Door,
    Settings,
    Customization,
    Consent,
    Comic
  };

  // Seconds of powered flight before the crashed stage dives.
  static constexpr float DIVE_AFTER_SECONDS = 0.5f;
  // Seconds the reward screen shows before the landed stage claims it, and the landed screen before the ending
  // stage presses the game-over button.
  static constexpr float CLAIM_AFTER_SECONDS = 1.0f;

  // Seconds in the shed before the bench, the door or the wardrobe is tapped (the shed's opening fade is over).
  static constexpr float TAP_AFTER_SECONDS = 1.5f;
  // Seconds the consent dialog shows before the comic stage accepts it (its opening fade is over).
  static constexpr float ACCEPT_AFTER_SECONDS = 1.2f;

  static std::optional<Stage> Parse(std::string_view name);
  // The scene whose state the stage is: "Gameplay", "MainMenu" or "Startup".
  static const char* SceneOf(Stage stage);
  // Puts a stage object into the stage's scene each time that scene loads.
  static void AddWhenSceneLoads(engine::Engine& engine, Stage stage);

  Stage stage = Stage::Flight;

  std::string TypeName() const override { return "ScreenshotStage"; }
  // Before the controls read the held flags, after the benchmark wrote its own.
  int ExecutionOrder() const override { return -2; }
  void Update() override;

 private:
  void UpdateShed();
  void UpdateIntro();
  void UpdateEnding(const game::GameplayCanvas* canvas);
  // Every part unlocked and the best of each kind fitted, before the bicycle starts.
  static void FitBestParts();

  bool started = false;
  bool diving = false;
  bool reported = false;
  bool endScreenReported = false;
  float rewardShownSeconds = 0.0f;
  float landedShownSeconds = 0.0f;
  bool stopReported = false;
  bool gameOverPressed = false;
  float shedSeconds = 0.0f;
  float introSeconds = 0.0f;
  bool tapped = false;
};

}  // namespace pedalwing
