/*
 * Derives its start speed from the standing maximum, so changing that constant moves this step
 * too, always staying 0.5 m/s above it.
 */
#include "game/tutorial/TiltForwardBoostStep.h"

#include <memory>

#include "engine/reflect/TypeBuilder.h"
#include "game/core/Constants.h"
#include "game/tutorial/SpeedCondition.h"

namespace game {

void TiltForwardBoostStep::Reflect(engine::TypeBuilder<TiltForwardBoostStep>& type) { type.Base<TouchTutorialStep>(); }

void TiltForwardBoostStep::Init(Enums::TutorialStepID stepId) {
  TouchTutorialStep::Init(stepId);
  AddStartCondition(std::make_unique<SpeedCondition>(Constants::MAX_STANDING_SPEED + SPEED_MARGIN));
}

}  // namespace game
