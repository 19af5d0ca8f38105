#pragma once
#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/render/RenderFeature.h"

namespace game {

class AtmosphericFogPass;

// The atmospheric fog as a feature of a camera's renderer: its settings are content, edited where the
// feature's asset is, and its pass draws the fog over the opaque scene before transparent objects. The
// flight's FogController drives settings.fogDensity while the bicycle flies.
class AtmosphericFogRenderFeature : public engine::RenderFeature {
 public:
  static constexpr const char* SHADER_NAME = "VZ/AtmosphericFog";

  // What the fog shader reads, each under its own property name.
  struct Settings {
    engine::Color color{0.7490196f, 0.8901961f, 1.0f, 1.0f};
    engine::Color sunColor{0.8773585f, 0.8098478f, 0.6911268f, 1.0f};
    float fogDensity = 0.01f;
    float fogDensityPower = 1.0f;
    float skyAlpha = 1.0f;
    bool useHeightFog = false;
    float fogHeightStart = 0.0f;
    float fogHeightEnd = 30.0f;
    float fogHeightPower = 0.5f;
    float extraFogHeightEnd = 0.0f;
    float extraFogHeightPower = 0.5f;
    float directionalIntesity = 1.0f;
    float directionalPower = 1.0f;

    static void Reflect(engine::TypeBuilder<Settings>& type);
  };
  using CustomRenderPass = AtmosphericFogPass;

  Settings settings;

  std::unique_ptr<engine::RenderPass> Create(engine::RenderSystem& renderer) override;
  // Hands the pass the settings as they are now.
  void SetupRenderPasses(engine::RenderPass& pass, const engine::RenderContext& context) override;

  static void Reflect(engine::TypeBuilder<AtmosphericFogRenderFeature>& type);
};

}  // namespace game
