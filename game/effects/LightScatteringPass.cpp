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
// Adds the blurred rays, scaled up, over the picture.
constexpr const char* COMPOSITE_SHADER = "blit";

}  // namespace

LightScatteringPass::LightScatteringPass(const VolumetricLightScatteringSettings& settings,
                                         engine::RenderSystem& renderer)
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
  }
  if (shaders.Get(COMPOSITE_SHADER)) {
    compositeMaterial = std::make_shared<engine::Material>(COMPOSITE_SHADER);
    compositeMaterial->transparent = true;
    compositeMaterial->additive = true;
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
  const engine::Vector3 forward =
      glm::normalize(engine::Vector3(glm::inverse(context.view) * engine::Vector4(0, 0, 1, 0)));
  const float cosine = glm::dot(forward, toSun);
  facing = std::clamp(cosine / FULL_FACING_COSINE, 0.0f, 1.0f);
  const engine::Vector4 clip = context.viewProjection * engine::Vector4(context.cameraPosition + toSun * 1000.0f, 1.0f);
  if (clip.w <= 1e-6f) return engine::Vector2(0.5f);
  return engine::Vector2(clip.x / clip.w, clip.y / clip.w) * 0.5f + 0.5f;
}

void LightScatteringPass::OnCameraSetup(const engine::RenderContext& context) {
  if (!occludersMaterial || !radialBlurMaterial || !compositeMaterial || !context.target) return;
  const int width = ScaledSize(context.target->Width(), resolutionScale);
  const int height = ScaledSize(context.target->Height(), resolutionScale);
  engine::RenderTarget::Ensure(occluders, width, height, engine::RenderTargetKind::Color, "the light shafts");
  engine::RenderTarget::Ensure(rays, width, height, engine::RenderTargetKind::Color, "the light shafts' rays");
}

void LightScatteringPass::Execute(const engine::RenderContext& context) {
  if (!occludersMaterial || !radialBlurMaterial || !compositeMaterial || !context.renderer || !context.target) return;
  if (!occluders || !occluders->IsComplete() || !rays || !rays->IsComplete()) return;
  engine::RenderSystem& renderer = *context.renderer;
  float facing = 1.0f;
  engine::Vector2 source = center;
  if (followSun) source = SunViewportPoint(context, renderer.MainLightDirection(), facing);
  if (facing <= 0.0f) return;

  renderer.ClearTarget(*occluders, OCCLUDER_COLOR);
  renderer.DrawCameraSky();
  renderer.DrawCameraOpaque(*occludersMaterial);
  radialBlurMaterial->SetFloat(INTENSITY, intensity * facing);
  radialBlurMaterial->SetVector(CENTER, engine::Vector4(source.x, source.y, 0.0f, 0.0f));
  radialBlurMaterial->SetFloat(BLUR_WIDTH, blurWidth);
  // The blur, the costly part (dozens of taps a pixel), runs at the mask's size; the soft rays lose nothing
  // by being scaled up when they are added over the picture.
  renderer.Blit(occluders.get(), *rays, *radialBlurMaterial);
  renderer.Blit(rays.get(), *context.target, *compositeMaterial);
}

}  // namespace game
