/*
 * Drives the tutorial from one stored number, that of the last completed step. Start hooks onto
 * the bicycle's reset event, gathers the highlightable elements and then loads the state; loading
 * turns the stored number into the next step and creates it. Update polls that step until it can
 * start, and its completion comes back through OnStepCompleted, which stores the number and
 * creates the following step. A bicycle reset goes through the same loading path again.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"
#include "game/core/Constants.h"
#include "game/progress/DataManager.h"
#include "game/progress/PrefsManager.h"
#include "game/tutorial/BaseTutorialStep.h"
#include "game/tutorial/TutorialFactory.h"
#include "game/tutorial/TutorialObject.h"

namespace game {
namespace {

// The highest step number, not a separate tally: IsCompleted compares against it, so a step placed
// after Flight would never be created unless this changes too.
constexpr int STEP_COUNT = static_cast<int>(Enums::TutorialStepID::Flight);

}  // namespace

void TutorialManager::Reflect(engine::TypeBuilder<TutorialManager>& type) {
  type.Field("uiObjectContainers", &TutorialManager::uiObjectContainers)
      .Field("tutorialPanel", &TutorialManager::tutorialPanel);
}

void TutorialManager::Awake() { registered = InitInstance(false); }

void TutorialManager::Start() {
  // A manager that did not register as the instance must not create a second step or subscribe to
  // resets.
  if (!registered) return;
  if (Bicycle* bike = Bicycle::Instance()) {
    subscribedBike = bike;
    resetToken = bike->onBikeReset.Subscribe([this] { ResetTutorial(); });
  } else {
    engine::Log::Warning("TutorialManager: there is no bicycle in the scene; the tutorial follows no attempt");
  }
  benchmark = GetSceneObject().GetScene().FindObjectOfType<AI_FlightBenchmark>(true);
  for (const engine::Ref<engine::SceneObject>& container : uiObjectContainers) {
    if (const engine::SceneObject* root = container.Get())
      for (TutorialObject* element : root->GetComponentsInChildren<TutorialObject>(true))
        tutObjects.emplace_back(element);
  }
  LoadTutorialState();
}

void TutorialManager::OnDestroy() {
  // Uses the bicycle remembered in Start, because the token belongs to that one's event, whatever
  // Instance returns by now.
  if (Bicycle* bike = subscribedBike.Get()) bike->onBikeReset.Unsubscribe(resetToken);
  subscribedBike.Reset();
}

void TutorialManager::Update() {
  BaseTutorialStep* step = currentStep.Get();
  if (!step || step->IsRunning() || AutopilotFlies()) return;
  if (step->CanStart()) step->StartStep();
}

bool TutorialManager::AutopilotFlies() const {
  const AI_FlightBenchmark* pilot = benchmark.Get();
  return pilot && pilot->Enabled();
}

BaseTutorialStep* TutorialManager::CurrentStep() const { return currentStep.Get(); }

bool TutorialManager::IsCompleted() const { return static_cast<int>(nextTutorial) > STEP_COUNT; }

void TutorialManager::LoadTutorialState() {
  // The stored number is the last completed step, so a stored 2 makes step 3 the next one.
  nextTutorial = static_cast<Enums::TutorialStepID>(PrefsManager::GetInt(Constants::KEY_COMPLETED_TUT_INDEX) + 1);
  CreateNextStep();
}

void TutorialManager::CreateNextStep() {
  if (BaseTutorialStep* old = currentStep.Get()) engine::Destroy(old->GetSceneObject());
  // Cleared before the completion check, so that after the last step CurrentStep returns null and
  // Update has nothing to poll.
  currentStep.Reset();
  if (IsCompleted()) return;
  currentStep = TutorialFactory::CreateStep(nextTutorial, tutorialPanel.Get());
}

void TutorialManager::OnStepCompleted(Enums::TutorialStepID id) {
  const BaseTutorialStep* step = currentStep.Get();
  // Keeps a repeated report from moving progress back: once step 3 has made way for step 4,
  // another completion of 3 is dropped.
  if (!step || step->ID() != id) return;
  PrefsManager::SaveInt(Constants::KEY_COMPLETED_TUT_INDEX, static_cast<int>(id));
  nextTutorial = static_cast<Enums::TutorialStepID>(static_cast<int>(id) + 1);
  CreateNextStep();
}

void TutorialManager::ResetTutorial() { LoadTutorialState(); }

bool TutorialManager::CanReplayTutorial() const {
  const DataManager* data = DataManager::Instance();
  return data && data->IsLockedAllComponents();
}

void TutorialManager::ResumeGame() {
  if (BaseTutorialStep* step = currentStep.Get()) step->ResumeGame();
}

// Touches only the store: a live manager keeps its current step and nextTutorial until
// LoadTutorialState reads the key again.
void TutorialManager::ForgetProgress() {
  PrefsManager::DeleteKey(Constants::KEY_COMPLETED_TUT_INDEX);
  // A replay the player asked for holds even if the game is closed before anything else is saved.
  engine::PlayerStore::Flush();
}

}  // namespace game
