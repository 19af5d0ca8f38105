/*
 * Fades the moon with the fog and keeps it at a fixed offset from the main camera. Awake finds the
 * material, Update sets its opacity, and LateUpdate places the object.
 */
#include "game/world/Moon.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/FogController.h"

namespace game {

void Moon::Reflect(engine::TypeBuilder<Moon>& type) {
  type.Field("offsetFromCamera", &Moon::offsetFromCamera, engine::Vector3(0.0f));
}

void Moon::Awake() {
  engine::MeshRenderer* renderer = GetSceneObject().GetComponentInChildren<engine::MeshRenderer>(true);
  if (!renderer) {
    engine::Log::Error("Moon on '" + GetSceneObject().Name() + "' has no renderer; it will not fade");
    return;
  }
  renderer->ResolveContent();
  // A plain pointer to the renderer's material, usable only as long as the renderer keeps it.
  moonMaterial = &renderer->OwnMaterial();
  moonColor = engine::Color(1.0f);
}

void Moon::Update() {
  const FogController* fog = FogController::Instance();
  if (!fog) {
    if (!warnedNoFog) engine::Log::Error("Moon: the scene has no FogController; the moon does not fade");
    warnedNoFog = true;
    return;
  }
  // Set even without a material, so MoonColor still follows the fog.
  moonColor.a = fog->Visibility();
  if (moonMaterial) moonMaterial->color = moonColor;
}

// The offset ignores the camera's rotation: a camera at (100, 20, 0) with offset (0, 50, 300) puts
// the moon at (100, 70, 300).
void Moon::LateUpdate() {
  if (offsetFromCamera == engine::Vector3(0.0f)) return;
  if (const engine::Camera* camera = engine::Camera::Main())
    GetTransform().SetPosition(camera->GetTransform().Position() + offsetFromCamera);
}

}  // namespace game
