#pragma once
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/tutorial/TouchTutorialStep.h"

namespace game {

// Rolling: lean back while pedalling to stand on the pedals and speed up.
class StandingBoostStep : public TouchTutorialStep {
 public:
  // m/s the bicycle must be faster than.
  static constexpr float START_SPEED = 2.0f;

  StandingBoostStep() : TouchTutorialStep(Enums::TutorialObjectID::LeanUp, true) {}
  static void Reflect(engine::TypeBuilder<StandingBoostStep>& type);
  std::string TypeName() const override { return "StandingBoostStep"; }

  void Init(Enums::TutorialStepID stepId) override;
};

}  // namespace game
