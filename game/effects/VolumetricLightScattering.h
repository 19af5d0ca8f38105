#pragma once
#include <memory>

#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/render/RenderFeature.h"
#include "game/effects/VolumetricLightScatteringSettings.h"

namespace game {

class LightScatteringPass;

// Light shafts as a feature of a camera's renderer: its pass, before post-processing, draws what stands in
// front of the sky into a reduced-size mask and smears the sky's light along rays from the sun over the
// picture. The quality level switches it (GameManager: on at Medium and High).
class VolumetricLightScattering : public engine::RenderFeature {
 public:
  static constexpr const char* OCCLUDERS_SHADER = "Hidden/KT/UnlitColor";
  static constexpr const char* RADIAL_BLUR_SHADER = "Hidden/KT/RadialBlur";
  using LightScatteringPass = game::LightScatteringPass;

  VolumetricLightScatteringSettings settings;

  // The pass takes a copy of the settings as they are now.
  std::unique_ptr<engine::RenderPass> Create(engine::RenderSystem& renderer) override;

  static void Reflect(engine::TypeBuilder<VolumetricLightScattering>& type);
};

}  // namespace game
