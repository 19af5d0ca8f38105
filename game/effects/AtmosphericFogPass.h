#pragma once
#include <memory>

#include "engine/render/RenderPass.h"
#include "game/effects/AtmosphericFogRenderFeature.h"

namespace engine {
class Material;
class RenderTarget;
}  // namespace engine

namespace game {

// The fog pass, before transparent objects: copies the camera's depth into a target of its own (the picture
// being drawn cannot also be read) and blends the fog shader over the picture from it, with the feature's
// settings as shader properties. Without the shader, or before it has settings, it does nothing.
class AtmosphericFogPass : public engine::RenderPass {
 public:
  // The shader properties, one per setting, and the camera's matrices the shader finds points with.
  static constexpr const char* INVERSE_VIEW = "_InverseView";
  static constexpr const char* INVERSE_PROJECTION = "_InverseProjection";

  explicit AtmosphericFogPass(engine::RenderSystem& renderer);
  ~AtmosphericFogPass() override;

  void Setup(const AtmosphericFogRenderFeature::Settings* current) { settings = current; }
  const engine::Material* FogMaterial() const { return material.get(); }

  engine::RenderPassEvent Event() const override { return engine::RenderPassEvent::BeforeTransparent; }
  // The copy is read, never the camera's own target: the frame keeps its smooth edges.
  bool ReadsTarget() const override { return false; }
  void OnCameraSetup(const engine::RenderContext& context) override;
  void Execute(const engine::RenderContext& context) override;

 private:
  // Writes the settings into the material's properties.
  void ApplySettings();

  const AtmosphericFogRenderFeature::Settings* settings = nullptr;
  // The camera's depth, copied; the pass's scratch target.
  std::unique_ptr<engine::RenderTarget> tempTexture;
  std::shared_ptr<engine::Material> material;
};

}  // namespace game
