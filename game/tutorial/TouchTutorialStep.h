#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/tutorial/BaseTutorialStep.h"

namespace game {

class TutorialObject;

// A step that highlights one control and completes when the player presses it (the control keeps doing what
// it does): on start it pauses the game if it is a pausing step, finds the control, highlights it and listens
// for its pointer-down; the press resumes the game, un-highlights, runs the step's own completion and
// completes. A screen without the control cannot teach it: the step then completes at once, with an error
// logged, rather than wait for good.
class TouchTutorialStep : public BaseTutorialStep {
 public:
  // The highlighted control, once the step has started.
  engine::Ref<TutorialObject> tutObj;

  static void Reflect(engine::TypeBuilder<TouchTutorialStep>& type);

  void StartStep() override;
  void OnDestroy() override;

 protected:
  TouchTutorialStep(Enums::TutorialObjectID control, bool pauses) : control(control), pauses(pauses) {}
  // After the control was pressed, the game resumed and the control was un-highlighted; before completing.
  virtual void OnControlPressed() {}

 private:
  void ControlPressed();

  Enums::TutorialObjectID control;
  bool pauses;
};

}  // namespace game
