/*
 * Makes a touch step wait for a forward speed above 2 m/s; the base class handles the lean button
 * and completion.
 */
#include "game/tutorial/StandingBoostStep.h"

#include <memory>

#include "engine/reflect/TypeBuilder.h"
#include "game/tutorial/SpeedCondition.h"

namespace game {

void StandingBoostStep::Reflect(engine::TypeBuilder<StandingBoostStep>& type) { type.Base<TouchTutorialStep>(); }

void StandingBoostStep::Init(Enums::TutorialStepID stepId) {
  TouchTutorialStep::Init(stepId);
  AddStartCondition(std::make_unique<SpeedCondition>(START_SPEED));
}

}  // namespace game
