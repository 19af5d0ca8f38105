/*
 * Makes a touch step wait for top speed, and uses the press hook to cap the pitch before the step
 * reports its completion.
 */
#include "game/tutorial/TakeOffStep.h"

#include <memory>

#include "engine/reflect/TypeBuilder.h"
#include "game/tutorial/TakeOffCondition.h"

namespace game {

void TakeOffStep::Reflect(engine::TypeBuilder<TakeOffStep>& type) { type.Base<TouchTutorialStep>(); }

void TakeOffStep::Init(Enums::TutorialStepID stepId) {
  TouchTutorialStep::Init(stepId);
  AddStartCondition(std::make_unique<TakeOffCondition>());
}

void TakeOffStep::OnControlPressed() { SetTutorialLimits(true); }

}  // namespace game
