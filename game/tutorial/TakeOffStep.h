#pragma once
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/tutorial/TouchTutorialStep.h"

namespace game {

// At top speed: lean back to take off. From the press on, the bicycle's nose-up pitch is capped, so a new
// player's first pull-up cannot loop it over.
class TakeOffStep : public TouchTutorialStep {
 public:
  TakeOffStep() : TouchTutorialStep(Enums::TutorialObjectID::LeanUp, true) {}
  static void Reflect(engine::TypeBuilder<TakeOffStep>& type);
  std::string TypeName() const override { return "TakeOffStep"; }

  void Init(Enums::TutorialStepID stepId) override;

 protected:
  void OnControlPressed() override;
};

}  // namespace game
