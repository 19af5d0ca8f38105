/*
 * Gives four effect classes their registry names, each equal to the class name;
 * RegisterContentTypes calls this after the camera's types and before the flow's.
 */
#include "game/effects/EffectsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/effects/AtmosphericFogRenderFeature.h"
#include "game/effects/BicycleShadow.h"
#include "game/effects/VolumetricLightScattering.h"
#include "game/effects/WingTipTrail.h"

namespace game {

void RegisterEffectsTypes() {
  engine::TypeRegistry::Register<AtmosphericFogRenderFeature>("AtmosphericFogRenderFeature");
  engine::TypeRegistry::Register<VolumetricLightScattering>("VolumetricLightScattering");
  engine::TypeRegistry::Register<BicycleShadow>("BicycleShadow");
  engine::TypeRegistry::Register<WingTipTrail>("WingTipTrail");
}

}  // namespace game
