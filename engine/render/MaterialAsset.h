#pragma once
#include <memory>

#include "engine/reflect/DataAsset.h"
#include "engine/render/MaterialSettings.h"

namespace engine {

class Material;

// A material authored once and shared by whatever names it, in a file {"material": {settings}} with the
// fields of MaterialSettings: {"material": {"shader": "sketch", "vertexColors": false}}.
class MaterialAsset : public DataAsset, public MaterialSettings {
 public:
  static void Reflect(TypeBuilder<MaterialAsset>& type);

  // The material for the current settings, shared with every renderer whose settings are equal.
  std::shared_ptr<Material> Get() const { return Shared(); }
};

}  // namespace engine
