/*
 * Adds one start condition, the level time window, to a touch step; the highlight, the press and
 * the completion are inherited.
 */
#include "game/tutorial/PedalStep.h"

#include <memory>

#include "engine/reflect/TypeBuilder.h"
#include "game/tutorial/LevelTimeCondition.h"

namespace game {

void PedalStep::Reflect(engine::TypeBuilder<PedalStep>& type) { type.Base<TouchTutorialStep>(); }

void PedalStep::Init(Enums::TutorialStepID stepId) {
  TouchTutorialStep::Init(stepId);
  AddStartCondition(std::make_unique<LevelTimeCondition>(START_TIME, END_TIME));
}

}  // namespace game
