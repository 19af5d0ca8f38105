#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string shaderName) : shaderName(std::move(shaderName)) {}

std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

}  // namespace engine
