/*
 * Draws the fog as one full-picture blit that reads a copy of the camera's depth. The constructor
 * makes the material, OnCameraSetup provides the depth copy's target at the picture's size, and
 * Execute fills the properties, copies the depth and blits. The settings are read through a
 * pointer the feature hands over with Setup, which has to happen before Execute for anything to be
 * drawn.
 */
#include "game/effects/AtmosphericFogPass.h"

#include <glm/matrix.hpp>

#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"

namespace game {

// The material stays null when the shader is not found, and the later steps test for that.
AtmosphericFogPass::AtmosphericFogPass(engine::RenderSystem& renderer) {
  if (!renderer.Shaders().Get(AtmosphericFogRenderFeature::SHADER_NAME)) return;  // logged by the library
  material = std::make_shared<engine::Material>(AtmosphericFogRenderFeature::SHADER_NAME);
  material->name = "AtmosphericFog";
  material->transparent = true;
}

// Defined here, where RenderTarget is a complete type, because the header only forward declares it
// and the unique_ptr needs the full type to delete it.
AtmosphericFogPass::~AtmosphericFogPass() = default;

void AtmosphericFogPass::OnCameraSetup(const engine::RenderContext& context) {
  if (!material || !context.target) return;
  engine::RenderTarget::Ensure(tempTexture, context.target->Width(), context.target->Height(),
                               engine::RenderTargetKind::Depth, "the atmospheric fog");
}

// Dereferences settings and material unchecked; Execute has tested both before calling. A new
// setting needs a line here as well as its field.
void AtmosphericFogPass::ApplySettings() {
  const AtmosphericFogRenderFeature::Settings& s = *settings;
  material->SetColor("_Color", s.color);
  material->SetColor("_SunColor", s.sunColor);
  material->SetFloat("_FogDensity", s.fogDensity);
  material->SetFloat("_FogDensityPower", s.fogDensityPower);
  material->SetFloat("_SkyAlpha", s.skyAlpha);
  material->SetInt("_UseHeightFog", s.useHeightFog ? 1 : 0);
  material->SetFloat("_FogHeightStart", s.fogHeightStart);
  material->SetFloat("_FogHeightEnd", s.fogHeightEnd);
  material->SetFloat("_FogHeightPower", s.fogHeightPower);
  material->SetFloat("_ExtraFogHeightEnd", s.extraFogHeightEnd);
  material->SetFloat("_ExtraFogHeightPower", s.extraFogHeightPower);
  material->SetFloat("_DirectionalIntesity", s.directionalIntesity);
  material->SetFloat("_DirectionalPower", s.directionalPower);
}

void AtmosphericFogPass::Execute(const engine::RenderContext& context) {
  if (!material || !settings || !context.camera || !context.renderer || !context.target) return;
  if (!tempTexture || !tempTexture->IsComplete() || !context.target->HasDepth()) return;
  // The inverses are taken anew on each run because the view and projection belong to the context
  // passed in.
  material->SetMatrix(INVERSE_VIEW, glm::inverse(context.view));
  material->SetMatrix(INVERSE_PROJECTION, glm::inverse(context.projection));
  ApplySettings();
  // The copy must come before the blit, which reads tempTexture while drawing into the target.
  context.target->CopyDepthInto(*tempTexture);
  context.renderer->Blit(tempTexture.get(), *context.target, *material);
}

}  // namespace game
