#pragma once
#include <string>

#include "engine/reflect/Asset.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

class LoadReport;

// Base of authored data assets (the SO_ classes). A subclass declares its fields in a static
// Reflect(TypeBuilder<T>&) and is registered with TypeRegistry::Register<T>("SO_Name").
class DataAsset : public Asset {
 public:
  // The registered type name.
  std::string KindName() const override;
  // Runs once every asset of the load has its fields: derive what the fields imply (a mesh, an index) or
  // report a field that is out of range. A reported problem fails the whole load.
  virtual void OnLoaded(LoadReport& report) { (void)report; }
};

}  // namespace engine
