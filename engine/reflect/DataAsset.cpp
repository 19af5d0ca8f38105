/*
 * Names a data asset by its registered type, with a general word when the type is not registered.
 */
#include "engine/reflect/DataAsset.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::string DataAsset::KindName() const {
  const TypeInfo* type = TypeRegistry::Of(*this);
  return type ? type->Name() : "data asset";
}

}  // namespace engine
