#pragma once
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/tutorial/TouchTutorialStep.h"

namespace game {

// Right after the start: pedal off. The one step that does not pause the game, and that a missed moment (past
// the window of its start) leaves for the next attempt.
class PedalStep : public TouchTutorialStep {
 public:
  // Seconds into the attempt between which the step may begin.
  static constexpr float START_TIME = 1.0f;
  static constexpr float END_TIME = 6.0f;

  PedalStep() : TouchTutorialStep(Enums::TutorialObjectID::Pedal, false) {}
  static void Reflect(engine::TypeBuilder<PedalStep>& type);
  std::string TypeName() const override { return "PedalStep"; }

  void Init(Enums::TutorialStepID stepId) override;
};

}  // namespace game
