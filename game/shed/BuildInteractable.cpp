/*
 * Drives the plan's glow and the new-component subtitle of the build bench. Start sets the resting
 * emission, and Update then blends it each frame from the viewpoint link's factor. The subtitle
 * depends on a stored preference that is read again whenever the texts are shown or hidden.
 */
#include "game/shed/BuildInteractable.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/FunctionLibrary.h"
#include "game/progress/PrefsManager.h"
#include "game/shed/ViewpointLink.h"

namespace game {

void BuildInteractable::Reflect(engine::TypeBuilder<BuildInteractable>& type) {
  type.Base<Interactable>()
      .Field("bikePlanRenderer", &BuildInteractable::bikePlanRenderer)
      .Field("inactivePaperEmission", &BuildInteractable::inactivePaperEmission, engine::Color(0.2f, 0.2f, 0.2f, 1.0f))
      .Field("activePaperEmission", &BuildInteractable::activePaperEmission, engine::Color(0.5f, 0.5f, 0.5f, 1.0f))
      .Field("isNewCompUnlocked", &BuildInteractable::isNewCompUnlocked, false);
}

void BuildInteractable::Start() {
  Interactable::Start();
  // This only warns: the code below and Update check the references themselves, so an incomplete
  // bench keeps running without its glow.
  if (!viewpointLink || !bikePlanRenderer)
    engine::Log::Warning(GetSceneObject().Path() + ": BuildInteractable needs its ViewpointLink and bikePlanRenderer");
  // The lit shader always adds a material's emission: the plan's own copy of its material starts at the
  // resting glow.
  if (engine::MeshRenderer* plan = bikePlanRenderer.Get()) plan->OwnMaterial().emission = inactivePaperEmission;
  ShowSubtitle(true);
}

void BuildInteractable::Update() {
  Interactable::Update();
  engine::MeshRenderer* plan = bikePlanRenderer.Get();
  const ViewpointLink* link = viewpointLink.Get();
  if (!plan || !link) return;
  // Clamping after easing keeps the colour between the two ends. For a t of 0.5 the default greys
  // give 0.2 + (0.5 - 0.2) * 0.5 = 0.35.
  const float t = engine::Mathf::Clamp01(FunctionLibrary::EaseCurveMapping(link->Factor(), PLAN_EASE_POWER));
  plan->OwnMaterial().emission = inactivePaperEmission + (activePaperEmission - inactivePaperEmission) * t;
}

void BuildInteractable::ShowTexts(bool state) {
  // The base goes first, so the subtitle's extra condition has the last word.
  Interactable::ShowTexts(state);
  ShowSubtitle(state);
}

void BuildInteractable::ShowSubtitle(bool state) {
  isNewCompUnlocked = !PrefsManager::GetString(Constants::KEY_COMPONENT_UNLOCKED).empty();
  if (engine::Text* subtitle = subtitleObject.Get()) subtitle->GetSceneObject().SetActive(state && isNewCompUnlocked);
}

}  // namespace game
