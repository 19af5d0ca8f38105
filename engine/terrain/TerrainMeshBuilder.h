#pragma once
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/render/MeshData.h"

namespace engine {

template <class T>
class TypeBuilder;
class Mesh;
class TerrainData;

// Turns terrain heights into the renderer's mesh: one vertex per sample (shared between its triangles, so a
// flat-shading material gives the low-poly look), smooth normals from the height data, and vertex colours
// from the slope. Pure: safe on a worker thread, so a terrain built off the main thread arrives ready to draw.
class TerrainMeshBuilder {
 public:
  struct Palette {
    Color flatColor{0.36f, 0.56f, 0.25f, 1.0f};
    Color steepColor{0.45f, 0.42f, 0.36f, 1.0f};
    // Samples at the very bottom of the height range (carved beds, clipped floors).
    Color floorColor{0.33f, 0.29f, 0.22f, 1.0f};
    // Slope in degrees where the steep colour starts to blend in, and where it has taken over.
    float steepStart = 25.0f;
    float steepEnd = 45.0f;
    // Relative brightness variation per vertex, so large flat areas do not look painted.
    float colorJitter = 0.04f;

    static void Reflect(TypeBuilder<Palette>& type);
  };

  // Positions are local to the terrain's corner: sample (column i, row j) at
  // (i × CellSizeX, height × Size.y, j × CellSizeZ). Triangles face up; each cell splits along the diagonal
  // from (i, j + 1) to (i + 1, j), as the physics height field does.
  static MeshData Build(const TerrainData& data, const Palette& palette);
  static std::shared_ptr<Mesh> BuildMesh(const TerrainData& data, const Palette& palette, std::string name);
};

}  // namespace engine
