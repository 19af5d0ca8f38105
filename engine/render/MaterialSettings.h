#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"

namespace engine {

class Material;
template <class T>
class TypeBuilder;

// A material as content describes it, on a renderer or in a material asset. Renderers with equal settings
// share one Material, so a prefab placed many times draws in one instanced call. floats and colors set the
// named inputs of custom shaders ("uEdgeWidth": 0.4).
struct MaterialSettings {
  std::string shader = "lit";
  Color color{1.0f};
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};
  bool vertexColors = true;
  bool flatShading = false;
  bool transparent = false;
  bool additive = false;
  bool doubleSided = false;
  bool fog = true;
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;

  bool operator==(const MaterialSettings&) const = default;
  static void Reflect(TypeBuilder<MaterialSettings>& type);

  // The one material for these settings while anything holds it.
  std::shared_ptr<Material> Shared() const;
};

}  // namespace engine
