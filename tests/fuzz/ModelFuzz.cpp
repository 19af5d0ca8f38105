// Model recipe files: any input either fails with messages or builds a mesh whose indices, normals and
// bounds are sound.
#include <cmath>

#include "engine/render/ModelBuilder.h"
#include "engine/render/ModelRecipe.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  reflect_test::Probe::Journal().clear();
  engine::AssetRegistry registry;
  const engine::LoadResult result = registry.LoadFiles(fuzz::WithCompanions("models/Input.json", data, size));
  if (!result.ok) {
    if (result.errors.empty()) fuzz::Violated("a failed load without a message");
    return 0;
  }
  const auto* recipe = registry.Find<engine::ModelRecipe>("models/Input");
  if (!recipe) return 0;
  const engine::MeshData& mesh = recipe->Mesh();
  // Seven indices would leave a remainder of 1 and stop the run, while an empty mesh passes.
  if (mesh.indices.size() % 3 != 0) fuzz::Violated("indices are not whole triangles");
  // This has to come before the loop over the vertices, which reads normals by the index of a
  // position.
  if (mesh.normals.size() != mesh.positions.size() || mesh.colors.size() != mesh.positions.size())
    fuzz::Violated("vertex arrays of different lengths");
  for (const uint32_t index : mesh.indices)
    if (index >= mesh.positions.size()) fuzz::Violated("an index past the vertices");
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const engine::Vector3& p = mesh.positions[i];
    // Finiteness is checked before the bounds because a comparison with NaN is false, so a NaN
    // position would slip through the bounds check.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      fuzz::Violated("a position that is not finite");
    if (std::fabs(glm::length(mesh.normals[i]) - 1.0f) > 1e-3f) fuzz::Violated("a normal that is not of unit length");
    // One component outside is enough to fail. The slack allows for rounding: with an upper bound
    // of 1, a coordinate of 1.0005 passes and 1.002 does not.
    if (glm::any(glm::lessThan(p, mesh.boundsMin - 1e-3f)) || glm::any(glm::greaterThan(p, mesh.boundsMax + 1e-3f)))
      fuzz::Violated("a position outside the bounds");
  }
  if (mesh.TriangleCount() > engine::ModelBuilder::MAX_TRIANGLES) fuzz::Violated("more triangles than the budget");
  return 0;
}
