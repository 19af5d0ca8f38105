#pragma once
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/tutorial/TouchTutorialStep.h"

namespace game {

// Past the speed of the standing boost: lean forward to go faster still.
class TiltForwardBoostStep : public TouchTutorialStep {
 public:
  // m/s beyond MAX_STANDING_SPEED before the step begins.
  static constexpr float SPEED_MARGIN = 0.5f;

  TiltForwardBoostStep() : TouchTutorialStep(Enums::TutorialObjectID::LeanDown, true) {}
  static void Reflect(engine::TypeBuilder<TiltForwardBoostStep>& type);
  std::string TypeName() const override { return "TiltForwardBoostStep"; }

  void Init(Enums::TutorialStepID stepId) override;
};

}  // namespace game
