#include "game/effects/LightScatteringPass.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "game/effects/VolumetricLightScattering.h"

namespace game {
namespace {

// What stands in front of the sky, in the mask.
constexpr engine::Color OCCLUDER_COLOR{0.0f, 0.0f, 0.0f, 1.0f};
// The shafts fade out as the sun leaves the view: full while the camera looks within this cosine of it.
constexpr float FULL_FACING_COSINE = 0.5f;

}  // namespace

LightScatteringPass::LightScatteringPass(const VolumetricLightScatteringSettings& settings, engine::RenderSystem& renderer)
    : resolutionScale(settings.resolutionScale),
      intensity(settings.intensity),
      center(settings.center),
      blurWidth(settings.blurWidth),
      followSun(settings.followSun) {
  engine::ShaderLibrary& shaders = renderer.Shaders();
  if (shaders.Get(VolumetricLightScattering::OCCLUDERS_SHADER)) {
    occludersMaterial = std::make_shared<engine::Material>(VolumetricLightScattering::OCCLUDERS_SHADER);
    occludersMaterial->color = OCCLUDER_COLOR;
    occludersMaterial->doubleSided = true;  // thin props block the light from either side
  }
  if (shaders.Get(VolumetricLightScattering::RADIAL_BLUR_SHADER)) {
    radialBlurMaterial = std::make_shared<engine::Material>(VolumetricLightScattering::RADIAL_BLUR_SHADER);
    radialBlurMaterial->transparent = true;
    radialBlurMaterial->additive = true;
  }
}

LightScatteringPass::~LightScatteringPass() = default;

int LightScatteringPass::ScaledSize(int size, float scale) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return std::max(1, static_cast<int>(std::nearbyint(static_cast<float>(size) * scale)));
}

engine::Vector2 LightScatteringPass::SunViewportPoint(const engine::RenderContext& context,
                                                      const engine::Vector3& lightDirection, float& facing) {
  const engine::Vector3 toSun = -glm::normalize(lightDirection);
  // The camera looks along its view's +z.
  const engine::Vector3 forward = glm::normalize(engine::Vector3(glm::inverse(context.view) * engine::Vector4(0, 0, 1, 0)));
  const float cosine = glm::dot(forward, toSun);
  facing = std::clamp(cosine / FULL_FACING_COSINE, 0.0f, 1.0f);
  const engine::Vector4 clip = context.viewProjection * engine::Vector4(context.cameraPosition + toSun * 1000.0f, 1.0f);
  if (clip.w <= 1e-6f) return engine::Vector2(0.5f);
  return engine::Vector2(clip.x / clip.w, clip.y / clip.w) * 0.5f + 0.5f;
}

void LightScatteringPass::OnCameraSetup(const engine::RenderContext& context) {
  if (!occludersMaterial || !radialBlurMaterial || !context.target) return;
  engine::RenderTarget::Ensure(occluders, ScaledSize(context.target->Width(), resolutionScale),
                               ScaledSize(context.target->Height(), resolutionScale), engine::RenderTargetKind::Color,
                               "the light shafts");
}

void LightScatteringPass::Execute(const engine::RenderContext& context) {
  if (!occludersMaterial || !radialBlurMaterial || !context.renderer || !context.target) return;
  if (!occluders || !occluders->IsComplete()) return;
  engine::RenderSystem& renderer = *context.renderer;
  float facing = 1.0f;
  engine::Vector2 rays = center;
  if (followSun) rays = SunViewportPoint(context, renderer.MainLightDirection(), facing);
  if (facing <= 0.0f) return;

  renderer.ClearTarget(*occluders, OCCLUDER_COLOR);
  renderer.DrawCameraSky();
  renderer.DrawCameraOpaque(*occludersMaterial);
  radialBlurMaterial->SetFloat(INTENSITY, intensity * facing);
  radialBlurMaterial->SetVector(CENTER, engine::Vector4(rays.x, rays.y, 0.0f, 0.0f));
  radialBlurMaterial->SetFloat(BLUR_WIDTH, blurWidth);
  renderer.Blit(occluders.get(), *context.target, *radialBlurMaterial);
}

}  // namespace game
