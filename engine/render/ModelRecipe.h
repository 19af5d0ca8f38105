#pragma once
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/render/MeshData.h"
#include "engine/render/ModelPart.h"

namespace engine {

// A low-poly model authored as data: a list of primitives with placements and flat colours, in a file
// {"model": {"parts": [...]}}. The mesh is built once, when the recipe loads, and kept with it: every user of
// the recipe shares that one mesh.
class ModelRecipe : public DataAsset {
 public:
  std::vector<ModelPart> parts;

  static void Reflect(TypeBuilder<ModelRecipe>& type);
  void OnLoaded(LoadReport& report) override;

  // The merged mesh (empty until loaded or rebuilt).
  const MeshData& Mesh() const { return mesh; }
  // Builds the mesh from the current parts (for recipes made in code); false, with the mesh left empty, when
  // a part is out of range.
  bool Rebuild();

 private:
  MeshData mesh;
};

}  // namespace engine
