/*
 * Ties a step's end to one pointer-down: StartStep registers the listener, and ControlPressed
 * undoes the pause and highlight before completing.
 */
#include "game/tutorial/TouchTutorialStep.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/tutorial/TutorialObject.h"

namespace game {

void TouchTutorialStep::Reflect(engine::TypeBuilder<TouchTutorialStep>& type) { type.Base<BaseTutorialStep>(); }

void TouchTutorialStep::StartStep() {
  BaseTutorialStep::StartStep();
  if (pauses) PauseGame();
  TutorialObject* element = HighlightRequired(control);
  // HighlightRequired has already resumed the game and completed the step.
  if (!element) return;
  tutObj = element;
  element->AddEventListener(engine::EventTriggerType::PointerDown, [this] { ControlPressed(); });
}

void TouchTutorialStep::ControlPressed() {
  ResumeGame();
  if (TutorialObject* element = tutObj.Get()) element->Unhighlight();
  OnControlPressed();
  Complete();
}

void TouchTutorialStep::OnDestroy() {
  // A step destroyed before its press would otherwise leave the control highlighted.
  if (TutorialObject* element = tutObj.Get()) element->Unhighlight();
  BaseTutorialStep::OnDestroy();
}

}  // namespace game
