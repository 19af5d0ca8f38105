#include "game/tutorial/FlightStep.h"

#include <memory>

#include "engine/reflect/TypeBuilder.h"
#include "game/tutorial/AttemptTimeCondition.h"
#include "game/tutorial/TutorialObject.h"

namespace game {

void FlightStep::Reflect(engine::TypeBuilder<FlightStep>& type) { type.Base<BaseTutorialStep>(); }

void FlightStep::Init(Enums::TutorialStepID stepId) {
  BaseTutorialStep::Init(stepId);
  AddStartCondition(std::make_unique<AttemptTimeCondition>(START_AIR_TIME));
}

void FlightStep::StartStep() {
  BaseTutorialStep::StartStep();
  PauseGame();
  bool canComplete = false;
  for (const Enums::TutorialObjectID id :
       {Enums::TutorialObjectID::EnergyBar, Enums::TutorialObjectID::LeanUp, Enums::TutorialObjectID::LeanDown}) {
    TutorialObject* element = FindTutorialObject(id);
    if (!element) continue;
    tutObjects.emplace_back(element);
    HighlightElement(*element);
    // The energy bar is only shown; either lean button goes on.
    if (id == Enums::TutorialObjectID::EnergyBar) continue;
    element->AddEventListener(engine::EventTriggerType::PointerDown, [this] { LeanPressed(); });
    canComplete = true;
  }
  // Without a lean button on the screen there is nothing to press: the step must not hold the game for good.
  if (!canComplete) LeanPressed();
}

void FlightStep::LeanPressed() {
  ResumeGame();
  UnhighlightAll();
  SetTutorialLimits(false);
  Complete();
}

void FlightStep::UnhighlightAll() {
  for (const engine::Ref<TutorialObject>& element : tutObjects)
    if (TutorialObject* live = element.Get()) live->Unhighlight();
}

void FlightStep::OnDestroy() {
  UnhighlightAll();
  BaseTutorialStep::OnDestroy();
}

}  // namespace game
