/*
 * Turns a step id into a live step: the id gives a class name, the name a template path, and the
 * instantiated template the step at its root, which is then initialised. Each stage that fails
 * ends in null, so callers must test the result.
 */
#include "game/tutorial/TutorialFactory.h"

#include <fmt/format.h>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "game/tutorial/BaseTutorialStep.h"

namespace game {

std::string TutorialFactory::StepClassName(Enums::TutorialStepID id) {
  switch (id) {
    case Enums::TutorialStepID::Pedal: return "PedalStep";
    case Enums::TutorialStepID::StandingBoost: return "StandingBoostStep";
    case Enums::TutorialStepID::TiltForwardBoost: return "TiltForwardBoostStep";
    case Enums::TutorialStepID::TakeOff: return "TakeOffStep";
    case Enums::TutorialStepID::Propeller: return "PropellerStep";
    case Enums::TutorialStepID::Flight: return "FlightStep";
  }
  return {};
}

BaseTutorialStep* TutorialFactory::CreateStep(Enums::TutorialStepID id, engine::SceneObject* parent) {
  const std::string className = StepClassName(id);
  // An unknown id stops here without a log line.
  if (className.empty()) return nullptr;
  const std::string path = TEMPLATE_FOLDER + className;
  const engine::AssetRegistry* registry = engine::AssetRegistry::Current();
  const engine::Prefab* stepTemplate = registry ? registry->Load<engine::Prefab>(path) : nullptr;
  if (!stepTemplate) {
    if (!registry) engine::Log::Error(fmt::format("TutorialFactory: no content to load \"{}\" from", path));
    return nullptr;
  }
  engine::SceneObject* created = engine::Instantiate(*stepTemplate, parent);
  // The search is by base class, so whichever step type the template's root carries is accepted.
  BaseTutorialStep* step = created ? created->GetComponent<BaseTutorialStep>() : nullptr;
  if (!step) {
    engine::Log::Error(fmt::format("TutorialFactory: \"{}\" has no tutorial step at its root", path));
    // Without this the useless copy would stay under parent.
    if (created) engine::Destroy(*created);
    return nullptr;
  }
  // The virtual call adds the concrete step's start conditions; with none added, CanStart would be
  // true at once.
  step->Init(id);
  return step;
}

}  // namespace game
