#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"

namespace game {

class AI_FlightBenchmark;
class BaseTutorialStep;
class Bicycle;
class TutorialObject;

// Runs the tutorial of the flight scene: one step at a time, in order, created from its template under the
// tutorial panel. The pending step starts once its conditions hold; a completed step's number is stored at
// once, so progress survives crashes, resets and restarts of the game, and every bicycle reset re-creates the
// first step not yet completed. No step starts while the flight benchmark flies the bicycle: nobody is there
// to learn. One per flight scene.
class TutorialManager : public Singleton<TutorialManager> {
 public:
  // Where the highlightable elements live (each with everything below it), and where steps are created.
  std::vector<engine::Ref<engine::SceneObject>> uiObjectContainers;
  engine::Ref<engine::SceneObject> tutorialPanel;

  static void Reflect(engine::TypeBuilder<TutorialManager>& type);
  std::string TypeName() const override { return "TutorialManager"; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  const std::vector<engine::Ref<TutorialObject>>& TutObjects() const { return tutObjects; }
  BaseTutorialStep* CurrentStep() const;
  Enums::TutorialStepID NextTutorial() const { return nextTutorial; }
  // Every step is done.
  bool IsCompleted() const;

  // Stores the step as completed and creates the next; a completion of another step than the current one is
  // ignored.
  void OnStepCompleted(Enums::TutorialStepID id);
  // Destroys the pending or running step and creates the first uncompleted one again (every bicycle reset).
  void ResetTutorial();
  // Whether the replay button may be offered: while no component has been unlocked beyond its first tier.
  bool CanReplayTutorial() const;
  // Lets the game run again if the current step has paused it; the step goes on waiting (a restart's fade and
  // reset need the physics steps, and the reset re-creates the step).
  void ResumeGame();

  // Forgets the stored progress, so that the next bicycle reset or scene start begins with the first step.
  static void ForgetProgress();

 private:
  void LoadTutorialState();
  void CreateNextStep();
  bool AutopilotFlies() const;

  std::vector<engine::Ref<TutorialObject>> tutObjects;
  engine::Ref<BaseTutorialStep> currentStep;
  Enums::TutorialStepID nextTutorial = Enums::TutorialStepID::Pedal;
  bool registered = false;
  engine::Ref<Bicycle> subscribedBike;
  engine::Event<>::Token resetToken = 0;
  engine::Ref<AI_FlightBenchmark> benchmark;
};

}  // namespace game
