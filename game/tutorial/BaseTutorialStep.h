#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Enums.h"
#include "game/tutorial/ITutorialCondition.h"

namespace game {

class TutorialMarker;
class TutorialObject;

// The root component of a tutorial step's template. The manager creates the step (inactive), tests its start
// conditions every frame, and starts it once they all hold; the step then shows its template (instruction,
// dimming layer, markers), usually pauses the game and highlights the controls it teaches, and completes
// through the manager, which stores its number and creates the next step.
//
// A step that paused the game lets it run again whatever ends it: its completion, a restart asked for while it
// waits (ResumeGame) or its destruction by a reset, so the game is never left frozen.
class BaseTutorialStep : public engine::Behaviour {
 public:
  // The template's rings and arrows; each points at the highlighted element its own number names.
  std::vector<engine::Ref<TutorialMarker>> markers;

  static void Reflect(engine::TypeBuilder<BaseTutorialStep>& type);

  bool IsRunning() const { return isRunning; }
  Enums::TutorialStepID ID() const { return id; }
  // Whether the step stands the game still now.
  bool PausesGame() const { return paused; }

  // Sets the id and deactivates the step's object; concrete steps call it first, then add their conditions.
  virtual void Init(Enums::TutorialStepID stepId);
  // Every start condition holds (tested in order, stopping at the first that does not; none holds always).
  bool CanStart() const;
  // Logs the start, marks the step running and shows its object; concrete steps call it first.
  virtual void StartStep();
  // Sets the saved time scale back if the step paused the game (a restart asked for while it waits needs the
  // physics steps of its fade); the step itself goes on waiting.
  void ResumeGame();

  void OnDestroy() override;

  // The enumerator's name, as the log lines give it ("Pedal", "TakeOff").
  static std::string StepName(Enums::TutorialStepID id);

 protected:
  void AddStartCondition(std::unique_ptr<ITutorialCondition> condition);
  // Logs the completion and reports it to the manager (once).
  void Complete();
  // Saves the game's time scale and sets it to 0: physics and game-time waits stop, the interface goes on.
  void PauseGame();
  // The first of the manager's tutorial objects with that id; null with an error logged when there is none.
  static TutorialObject* FindTutorialObject(Enums::TutorialObjectID objectId);
  // Highlights the element and points the markers of its number (the count of elements highlighted before it)
  // at it.
  void HighlightElement(TutorialObject& element);
  // Finds and highlights the element the step is about. A screen without it cannot show the step, and waiting
  // for it would hold the game for good: the game then runs again and the step completes at once (null).
  TutorialObject* HighlightRequired(Enums::TutorialObjectID objectId);
  // Turns the tutorial's pitch cap on the bicycle on or off.
  static void SetTutorialLimits(bool on);

  std::vector<std::unique_ptr<ITutorialCondition>> startConditions;

 private:
  Enums::TutorialStepID id = Enums::TutorialStepID::Pedal;
  bool isRunning = false;
  bool completed = false;
  bool paused = false;
  float timeScale = 1.0f;
  int highlighted = 0;
};

}  // namespace game
