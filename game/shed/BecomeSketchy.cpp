#include "game/shed/BecomeSketchy.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BecomeSketchy::Reflect(engine::TypeBuilder<BecomeSketchy>& type) {
  type.Field("sketchMaterial", &BecomeSketchy::sketchMaterial);
}

void BecomeSketchy::Start() {
  for (engine::MeshRenderer* renderer : GetSceneObject().GetComponentsInChildren<engine::MeshRenderer>()) {
    renderer->materialSettings = sketchMaterial;
    renderer->SetSharedMaterial(sketchMaterial.Shared());
  }
}

}  // namespace game
