/*
 * Starts once the bicycle is airborne, freezes the game, and polls the bicycle in Update for the
 * locked propeller instead of listening for a press.
 */
#include "game/tutorial/PropellerStep.h"

#include <memory>

#include "engine/reflect/TypeBuilder.h"
#include "game/bicycle/Bicycle.h"
#include "game/tutorial/AttemptTimeCondition.h"
#include "game/tutorial/InAirCondition.h"
#include "game/tutorial/LevelTimeCondition.h"
#include "game/tutorial/TutorialObject.h"

namespace game {

void PropellerStep::Reflect(engine::TypeBuilder<PropellerStep>& type) { type.Base<BaseTutorialStep>(); }

void PropellerStep::Init(Enums::TutorialStepID stepId) {
  BaseTutorialStep::Init(stepId);
  // A maximum of 0 leaves this window without an end.
  AddStartCondition(std::make_unique<LevelTimeCondition>(START_LEVEL_TIME, 0.0f));
  AddStartCondition(std::make_unique<InAirCondition>());
  AddStartCondition(std::make_unique<AttemptTimeCondition>(START_AIR_TIME));
}

void PropellerStep::StartStep() {
  BaseTutorialStep::StartStep();
  PauseGame();
  // This step leaves the cap on when it completes; FlightStep takes it off.
  SetTutorialLimits(true);
  tutObj = HighlightRequired(Enums::TutorialObjectID::SpeedPanel);
}

void PropellerStep::Update() {
  const Bicycle* bike = Bicycle::Instance();
  // IsRunning stays true after completion, so the lines below can run again; ResumeGame and
  // Complete ignore the repeat.
  if (!IsRunning() || !bike || !bike->PropellerLockedIn) return;
  ResumeGame();
  if (TutorialObject* element = tutObj.Get()) element->Unhighlight();
  Complete();
}

void PropellerStep::OnDestroy() {
  if (TutorialObject* element = tutObj.Get()) element->Unhighlight();
  BaseTutorialStep::OnDestroy();
}

}  // namespace game
