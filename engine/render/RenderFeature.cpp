#include "engine/render/RenderFeature.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderPass.h"

namespace engine {

std::unique_ptr<RenderPass> RenderFeature::Create(RenderSystem& renderer) {
  (void)renderer;
  return nullptr;
}

void RenderFeature::SetupRenderPasses(RenderPass& pass, const RenderContext& context) {
  (void)pass;
  (void)context;
}

void RenderFeature::Reflect(TypeBuilder<RenderFeature>& type) {
  type.Field("name", &RenderFeature::name, std::string()).Field("isActive", &RenderFeature::isActive, true);
}

}  // namespace engine
