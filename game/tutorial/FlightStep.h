#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/tutorial/BaseTutorialStep.h"

namespace game {

class TutorialObject;

// Two seconds into the flight: the energy bar and both lean buttons highlighted, the game paused until either
// lean button is pressed; then the pitch cap comes off and the tutorial is done.
class FlightStep : public BaseTutorialStep {
 public:
  // Seconds in the air before the step begins.
  static constexpr float START_AIR_TIME = 2.0f;

  // The energy bar, the lean-back and the lean-forward buttons, in that order.
  std::vector<engine::Ref<TutorialObject>> tutObjects;

  static void Reflect(engine::TypeBuilder<FlightStep>& type);
  std::string TypeName() const override { return "FlightStep"; }

  void Init(Enums::TutorialStepID stepId) override;
  void StartStep() override;
  void OnDestroy() override;

 private:
  void LeanPressed();
  void UnhighlightAll();
};

}  // namespace game
