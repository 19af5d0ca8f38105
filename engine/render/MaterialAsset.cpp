/*
 * Registers the fields of MaterialSettings as the asset's own.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void MaterialAsset::Reflect(TypeBuilder<MaterialAsset>& type) { type.Base<MaterialSettings>(); }

}  // namespace engine
