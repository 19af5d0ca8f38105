/*
 * Implements copying a material and reading its named float properties.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string shaderName) : shaderName(std::move(shaderName)) {}

// The copy gets its own properties but shares the texture.
std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

float Material::GetFloat(const std::string& property, float fallback) const {
  const auto found = properties.find(property);
  if (found == properties.end()) return fallback;
  // An int property is not converted: it yields the fallback.
  const float* value = std::get_if<float>(&found->second);
  return value ? *value : fallback;
}

}  // namespace engine
