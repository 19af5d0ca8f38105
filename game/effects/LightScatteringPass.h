#pragma once
#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/render/RenderPass.h"
#include "game/effects/VolumetricLightScatteringSettings.h"

namespace engine {
class Material;
class RenderTarget;
}  // namespace engine

namespace game {

// The light-shaft pass, before post-processing: the camera's sky and, over it in black, every opaque object it
// sees, into the occluders target at resolutionScale of the picture; then the radial blur of that into a second
// target of the same size, added over the picture. Its settings are copied when it is made. Without its
// shaders it does nothing.
class LightScatteringPass : public engine::RenderPass {
 public:
  static constexpr const char* INTENSITY = "_Intensity";
  static constexpr const char* CENTER = "_Center";
  static constexpr const char* BLUR_WIDTH = "_BlurWidth";

  LightScatteringPass(const VolumetricLightScatteringSettings& settings, engine::RenderSystem& renderer);
  ~LightScatteringPass() override;

  // The occluders' size for a picture's: each side times scale, rounded to the nearest whole number (halves to
  // the even one), at least 1.
  static int ScaledSize(int size, float scale);
  // Where the sun is in the camera's view (viewport units) and how squarely the camera faces it (0 when it is
  // behind or beside the view, 1 straight ahead); the light shines along lightDirection.
  static engine::Vector2 SunViewportPoint(const engine::RenderContext& context, const engine::Vector3& lightDirection,
                                          float& facing);
  const engine::RenderTarget* Occluders() const { return occluders.get(); }

  engine::RenderPassEvent Event() const override { return engine::RenderPassEvent::AfterTransparent; }
  // It draws into the picture and reads only its own mask.
  bool ReadsTarget() const override { return false; }
  void OnCameraSetup(const engine::RenderContext& context) override;
  void Execute(const engine::RenderContext& context) override;

 private:
  float resolutionScale;
  float intensity;
  engine::Vector2 center;
  float blurWidth;
  bool followSun;
  std::shared_ptr<engine::Material> occludersMaterial;
  std::shared_ptr<engine::Material> radialBlurMaterial;
  std::shared_ptr<engine::Material> compositeMaterial;
  std::unique_ptr<engine::RenderTarget> occluders;
  std::unique_ptr<engine::RenderTarget> rays;  // the blurred mask
};

}  // namespace game
