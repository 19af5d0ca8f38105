/*
 * Gives the renderer a light-shaft pass built from the feature's settings, and exposes those
 * settings to reflection so that an asset can hold them.
 */
#include "game/effects/VolumetricLightScattering.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/effects/LightScatteringPass.h"

namespace game {

std::unique_ptr<engine::RenderPass> VolumetricLightScattering::Create(engine::RenderSystem& renderer) {
  return std::make_unique<LightScatteringPass>(settings, renderer);
}

void VolumetricLightScattering::Reflect(engine::TypeBuilder<VolumetricLightScattering>& type) {
  type.Base<engine::RenderFeature>().Field("settings", &VolumetricLightScattering::settings);
}

}  // namespace game
