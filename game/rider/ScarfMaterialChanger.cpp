/*
 * Picks one of three material lists from a scarf number and lays it over the renderer on this
 * object and the other listed ones. Start and ChangeMaterials take the number from the
 * preferences, while ChangeScarf accepts it directly and does not store it.
 */
#include "game/rider/ScarfMaterialChanger.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"

namespace game {

void ScarfMaterialChanger::Reflect(engine::TypeBuilder<ScarfMaterialChanger>& type) {
  type.Field("scarfCMats", &ScarfMaterialChanger::scarfCMats)
      .Field("gameCompletedMats", &ScarfMaterialChanger::gameCompletedMats)
      .Field("defaultMats", &ScarfMaterialChanger::defaultMats)
      .Field("otherRenderers", &ScarfMaterialChanger::otherRenderers);
}

void ScarfMaterialChanger::Start() { ChangeMaterials(); }

void ScarfMaterialChanger::ChangeMaterials() { ChangeScarf(PrefsManager::GetInt(Constants::KEY_CUSTOMIZATION_SCARF)); }

void ScarfMaterialChanger::ChangeScarf(int scarfIndex) {
  const std::vector<engine::Ref<engine::MaterialAsset>>& source = SourceFor(scarfIndex);
  // A missing renderer here does not stop the other pieces from being dressed.
  if (engine::MeshRenderer* own = GetComponent<engine::MeshRenderer>()) Apply(*own, source);
  for (const engine::Ref<engine::MeshRenderer>& other : otherRenderers)
    if (engine::MeshRenderer* renderer = other.Get()) Apply(*renderer, source);
}

const std::vector<engine::Ref<engine::MaterialAsset>>& ScarfMaterialChanger::SourceFor(int scarfIndex) const {
  // Read on every call, so completing the game takes effect at the next change. Before that, scarf
  // 1 falls through both tests to the default list, as does an unknown number such as 7.
  const bool gameCompleted = PrefsManager::GetBool(Constants::KEY_GAME_COMPLETED);
  if (gameCompleted && scarfIndex == GAME_COMPLETED_SCARF) return gameCompletedMats;
  if (scarfIndex == SCARF_C) return scarfCMats;
  return defaultMats;
}

void ScarfMaterialChanger::Apply(engine::MeshRenderer& renderer,
                                 const std::vector<engine::Ref<engine::MaterialAsset>>& source) {
  // Resolve the authored materials first, so the slots past the source keep them.
  renderer.ResolveContent();
  std::vector<std::shared_ptr<engine::Material>> materials = renderer.SharedMaterials();
  // Stops at the shorter list: with three slots and two source materials, slot 2 keeps its own. An
  // empty source entry also leaves its slot unchanged.
  for (size_t slot = 0; slot < materials.size() && slot < source.size(); ++slot)
    if (const engine::MaterialAsset* material = source[slot].Get()) materials[slot] = material->Get();
  // The edits were made on a local list, so the renderer takes them up only here.
  renderer.SetSharedMaterials(std::move(materials));
}

}  // namespace game
