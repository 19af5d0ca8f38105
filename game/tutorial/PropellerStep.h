#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/tutorial/BaseTutorialStep.h"

namespace game {

class TutorialObject;

// Just after the take-off: the game stands still with the pedal icon's panel highlighted until the player has
// dragged the icon up to the propeller (which works at time scale 0), with the pitch cap on.
class PropellerStep : public BaseTutorialStep {
 public:
  // Seconds into the attempt, and in the air, before the step begins.
  static constexpr float START_LEVEL_TIME = 1.0f;
  static constexpr float START_AIR_TIME = 0.1f;

  engine::Ref<TutorialObject> tutObj;

  static void Reflect(engine::TypeBuilder<PropellerStep>& type);
  std::string TypeName() const override { return "PropellerStep"; }

  void Init(Enums::TutorialStepID stepId) override;
  void StartStep() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
