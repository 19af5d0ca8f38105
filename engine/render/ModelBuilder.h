#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/ModelPart.h"

namespace engine {

// Turns model parts into one flat-shaded mesh: each primitive is generated with outward faces, placed by its
// position, rotation and scale (a mirroring scale keeps the faces outward), given its colour, and appended.
class ModelBuilder {
 public:
  static constexpr int MAX_SEGMENTS = 128;
  static constexpr int MAX_RINGS = 64;
  static constexpr size_t MAX_PROFILE_POINTS = 128;
  // Lengths beyond this are authoring slips, and would overflow floats once scaled.
  static constexpr float MAX_LENGTH = 100000.0f;
  static constexpr size_t MAX_TRIANGLES = 200000;
  static constexpr int MAX_MATERIAL_SLOTS = 16;

  struct Problem {
    std::string field;  // "radius", "profile[3]"; empty for the part as a whole
    std::string message;
  };

  // Whether the part's parameters are in range for its shape.
  static std::optional<Problem> Check(const ModelPart& part);
  // Appends the part's triangles to mesh; on a problem the mesh is left as it was.
  static std::optional<Problem> AddPart(const ModelPart& part, MeshData& mesh);
  // All parts, in order within their material slot; a mesh of parts in slots 0 to n has n + 1 sub-meshes
  // (one of slot 0 alone: none listed). On a problem, its field path is "parts[i].field".
  static MeshData Build(const std::vector<ModelPart>& parts, std::optional<Problem>& problem);
  // An upper bound of the part's triangle count (parameters already in range).
  static size_t EstimateTriangles(const ModelPart& part);
};

}  // namespace engine
