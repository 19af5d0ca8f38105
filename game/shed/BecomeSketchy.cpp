/*
 * Swaps the materials of the model's renderers for one sketch material at start; without that
 * material it logs a warning and changes nothing.
 */
#include "game/shed/BecomeSketchy.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BecomeSketchy::Reflect(engine::TypeBuilder<BecomeSketchy>& type) {
  type.Field("sketchMaterial", &BecomeSketchy::sketchMaterial);
}

void BecomeSketchy::Start() {
  const engine::MaterialAsset* asset = sketchMaterial.Get();
  if (!asset) {
    engine::Log::Warning(GetSceneObject().Path() + ": BecomeSketchy has no sketch material; the model keeps its own");
    return;
  }
  // One material instance is shared by all the slots, so a change to it shows on the whole model.
  const std::shared_ptr<engine::Material> sketch = asset->Get();
  for (engine::MeshRenderer* renderer : GetSceneObject().GetComponentsInChildren<engine::MeshRenderer>()) {
    // Slots the renderer has not resolved yet count too: it would take them from its settings.
    const size_t slots =
        std::max({renderer->SharedMaterials().size(), renderer->materialSlotSettings.size(), size_t{1}});
    // With no resolved materials and three slot settings this fills three slots; with neither,
    // one.
    renderer->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(slots, sketch));
  }
}

}  // namespace game
