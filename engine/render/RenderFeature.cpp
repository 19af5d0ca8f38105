/*
 * Describes a feature's name and switch to reflection, with an empty name and active as defaults.
 */
#include "engine/render/RenderFeature.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RenderFeature::Reflect(TypeBuilder<RenderFeature>& type) {
  type.Field("name", &RenderFeature::name, std::string()).Field("isActive", &RenderFeature::isActive, true);
}

}  // namespace engine
