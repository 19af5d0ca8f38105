/*
 * Keeps the wind particles at the bicycle and scales their opacity by the fog's visibility. Awake
 * gives the particle system a material of its own and remembers its colour; Update derives each
 * frame's colour from that.
 */
#include "game/world/EnvironmentWindTrails.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/bicycle/Bicycle.h"
#include "game/world/FogController.h"

namespace game {

void EnvironmentWindTrails::Reflect(engine::TypeBuilder<EnvironmentWindTrails>& type) {
  type.Field("environmentalTrails", &EnvironmentWindTrails::environmentalTrails);
}

void EnvironmentWindTrails::Awake() {
  engine::ParticleSystem* trails = environmentalTrails.Get();
  if (!trails) {
    engine::Log::Error("EnvironmentWindTrails on '" + GetSceneObject().Name() + "' has no particle system");
    return;
  }
  const std::shared_ptr<engine::Material>& shared = trails->TrailMaterial();
  trailsMaterial = shared ? shared->Clone() : std::make_shared<engine::Material>("trail");
  trails->SetTrailMaterial(trailsMaterial);
  trailsColor = trailsMaterial->color;
  // The starting opacity is kept apart so that each frame scales the original value and the fading
  // does not build up.
  initialTransparency = trailsColor.a;
}

void EnvironmentWindTrails::Update() {
  // Comes before the checks below, so the trails follow the bicycle even when they cannot fade.
  if (const Bicycle* bicycle = Bicycle::Instance()) GetTransform().SetPosition(bicycle->GetTransform().Position());
  if (!trailsMaterial) return;
  const FogController* fog = FogController::Instance();
  if (!fog) {
    if (!warnedNoFog)
      engine::Log::Error("EnvironmentWindTrails: the scene has no FogController; the trails do not fade");
    warnedNoFog = true;
    return;
  }
  // A starting opacity of 0.8 at visibility 0.5 gives 0.4.
  trailsMaterial->color =
      engine::Color(trailsColor.r, trailsColor.g, trailsColor.b, initialTransparency * fog->Visibility());
}

}  // namespace game
