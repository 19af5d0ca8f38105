/*
 * Reads the stored outfit and scarf numbers once, when the scene starts, and applies them to the
 * model. Start switches the outfit objects first, then hides the headgear renderers if outfit B is
 * worn on the bicycle, and lastly dresses the scarf. References that are not set are skipped, so a
 * model may lack a piece without stopping the others.
 */
#include "game/rider/TolvaneClothes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/rider/BicycleRider.h"

namespace game {

namespace {

// Switches off the renderers and not the objects, so activating the object later does not show it
// again. Passing true includes inactive descendants.
void DisableRenderers(engine::SceneObject* object) {
  if (!object) return;
  for (engine::MeshRenderer* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(true))
    renderer->SetEnabled(false);
}

}  // namespace

void TolvaneClothes::Reflect(engine::TypeBuilder<TolvaneClothes>& type) {
  type.Field("BicycleRider", &TolvaneClothes::BicycleRider, false)
      .Field("OutfitA", &TolvaneClothes::OutfitA)
      .Field("OutfitB", &TolvaneClothes::OutfitB)
      .Field("scarfRenderer", &TolvaneClothes::scarfRenderer)
      .Field("ScarfAMaterial", &TolvaneClothes::ScarfAMaterial)
      .Field("ScarfBMaterial", &TolvaneClothes::ScarfBMaterial)
      .Field("ScarfCMaterial", &TolvaneClothes::ScarfCMaterial)
      .Field("otherScarfRenderers", &TolvaneClothes::otherScarfRenderers);
}

void TolvaneClothes::Start() {
  // Any stored number other than 1 counts as outfit A.
  const bool outfitB = PrefsManager::GetInt(Constants::KEY_CUSTOMIZATION_OUTFIT) == OUTFIT_B;
  if (engine::SceneObject* a = OutfitA.Get()) a->SetActive(!outfitB);
  if (engine::SceneObject* b = OutfitB.Get()) b->SetActive(outfitB);
  if (outfitB && BicycleRider) HideCapAndHair();
  DressScarf();
}

void TolvaneClothes::HideCapAndHair() const {
  // The game:: prefix is needed: inside this class, plain BicycleRider names the bool field.
  const game::BicycleRider* rider = GetSceneObject().GetComponent<game::BicycleRider>();
  if (!rider) rider = GetSceneObject().GetComponentInParent<game::BicycleRider>();
  if (!rider) return;
  DisableRenderers(rider->flatCap.Get());
  DisableRenderers(rider->hair.Get());
}

void TolvaneClothes::DressScarf() const {
  engine::MeshRenderer* scarf = scarfRenderer.Get();
  // Without the main scarf renderer the separate pieces keep their materials too.
  if (!scarf) return;
  const engine::MaterialAsset* material = nullptr;
  switch (PrefsManager::GetInt(Constants::KEY_CUSTOMIZATION_SCARF)) {
    case 0: material = ScarfAMaterial.Get(); break;
    case 1: material = ScarfBMaterial.Get(); break;
    case 2: material = ScarfCMaterial.Get(); break;
    default: return;  // an unknown number leaves the scarf as authored
  }
  if (!material) return;
  // Resolved first, so the slots after the first keep their authored materials.
  scarf->ResolveContent();
  scarf->SetSharedMaterial(material->Get());
  for (const engine::Ref<engine::MeshRenderer>& other : otherScarfRenderers)
    if (engine::MeshRenderer* renderer = other.Get()) {
      renderer->ResolveContent();
      renderer->SetSharedMaterial(material->Get());
    }
}

}  // namespace game
