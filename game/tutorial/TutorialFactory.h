#pragma once
#include <string>

#include "game/core/Enums.h"

namespace engine {
class SceneObject;
}

namespace game {

class BaseTutorialStep;

// Creates the tutorial's steps from their templates in the content, found at "Prefabs/Tutorial/" followed by
// the step's class name.
class TutorialFactory {
 public:
  static constexpr const char* TEMPLATE_FOLDER = "Prefabs/Tutorial/";

  TutorialFactory() = delete;

  // The step for id, created under parent at the template's own local pose and initialised (inactive); null
  // for an id outside 1 to 6, and (with an error logged) when the template is missing or has no step.
  static BaseTutorialStep* CreateStep(Enums::TutorialStepID id, engine::SceneObject* parent);
  // The class name of step id, empty outside 1 to 6.
  static std::string StepClassName(Enums::TutorialStepID id);
};

}  // namespace game
