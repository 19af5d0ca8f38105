/*
 * Gives the tutorial's steps their common machinery: start conditions, a pause that remembers the
 * time scale, highlighting, and completion. The order is Init, then CanStart until it holds, then
 * StartStep. The paused and completed flags let ResumeGame and Complete be called repeatedly, so a
 * press, a missing control and OnDestroy can each end a step without checking what ran before.
 */
#include "game/tutorial/BaseTutorialStep.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMarker.h"
#include "game/tutorial/TutorialObject.h"

namespace game {

void BaseTutorialStep::Reflect(engine::TypeBuilder<BaseTutorialStep>& type) {
  type.Field("markers", &BaseTutorialStep::markers);
}

std::string BaseTutorialStep::StepName(Enums::TutorialStepID id) {
  switch (id) {
    case Enums::TutorialStepID::Pedal: return "Pedal";
    case Enums::TutorialStepID::StandingBoost: return "StandingBoost";
    case Enums::TutorialStepID::TiltForwardBoost: return "TiltForwardBoost";
    case Enums::TutorialStepID::TakeOff: return "TakeOff";
    case Enums::TutorialStepID::Propeller: return "Propeller";
    case Enums::TutorialStepID::Flight: return "Flight";
  }
  // An id without a case is logged as its number.
  return std::to_string(static_cast<int>(id));
}

void BaseTutorialStep::Init(Enums::TutorialStepID stepId) {
  id = stepId;
  GetSceneObject().SetActive(false);
}

bool BaseTutorialStep::CanStart() const {
  for (const std::unique_ptr<ITutorialCondition>& condition : startConditions)
    if (!condition->IsValid()) return false;
  return true;
}

void BaseTutorialStep::StartStep() {
  engine::Log::Message(fmt::format("Tutorial {} start", StepName(id)));
  isRunning = true;
  GetSceneObject().SetActive(true);
}

void BaseTutorialStep::AddStartCondition(std::unique_ptr<ITutorialCondition> condition) {
  startConditions.push_back(std::move(condition));
}

void BaseTutorialStep::Complete() {
  if (completed) return;
  // Set before the manager is told, so a call coming back here from OnStepCompleted returns at
  // once.
  completed = true;
  engine::Log::Message(fmt::format("Tutorial {} completed", StepName(id)));
  if (TutorialManager* manager = TutorialManager::Instance()) manager->OnStepCompleted(id);
}

void BaseTutorialStep::PauseGame() {
  // A second pause would save the scale of 0 set by the first, and ResumeGame would then restore 0
  // and leave the game frozen.
  if (paused) return;
  timeScale = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0.0f);
  paused = true;
}

void BaseTutorialStep::ResumeGame() {
  if (!paused) return;
  engine::Time::SetTimeScale(timeScale);
  paused = false;
}

void BaseTutorialStep::OnDestroy() { ResumeGame(); }

TutorialObject* BaseTutorialStep::FindTutorialObject(Enums::TutorialObjectID objectId) {
  if (const TutorialManager* manager = TutorialManager::Instance()) {
    for (const engine::Ref<TutorialObject>& candidate : manager->TutObjects())
      if (TutorialObject* element = candidate.Get(); element && element->ID() == objectId) return element;
  }
  engine::Log::Error(fmt::format("Tutorial: no tutorial object with id {} on the screen", static_cast<int>(objectId)));
  return nullptr;
}

void BaseTutorialStep::HighlightElement(TutorialObject& element) {
  element.Highlight();
  // The counter is raised after the loop, so the first call serves the markers numbered 0 and the
  // second those numbered 1; several markers may share a number.
  for (const engine::Ref<TutorialMarker>& candidate : markers)
    if (TutorialMarker* marker = candidate.Get(); marker && marker->element == highlighted)
      marker->SetTarget(element.GetComponent<engine::RectTransform>());
  ++highlighted;
}

TutorialObject* BaseTutorialStep::HighlightRequired(Enums::TutorialObjectID objectId) {
  TutorialObject* element = FindTutorialObject(objectId);
  if (!element) {
    // Resuming first means the manager hears of the completion with the time scale already
    // restored; for a step that never paused it does nothing.
    ResumeGame();
    Complete();
    return nullptr;
  }
  HighlightElement(*element);
  return element;
}

void BaseTutorialStep::SetTutorialLimits(bool on) {
  const Bicycle* bike = Bicycle::Instance();
  if (BicyclePhysics* physics = bike ? bike->Physics() : nullptr) physics->TutorialLimits = on;
}

}  // namespace game
