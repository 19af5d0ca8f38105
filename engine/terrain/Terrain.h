#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/terrain/TerrainMeshBuilder.h"

namespace engine {

template <class T>
class TypeBuilder;
class Material;
class Mesh;
class MeshRenderer;
class TerrainData;

// The height-map terrain object: holds its height data and draws it. Its object's position is the terrain's
// corner, and the data spans Size() from there. Drawing goes through a MeshRenderer on the same object,
// which the terrain adds and keeps in step with its data and material, so the renderer needs nothing special.
// Where nothing draws (headless runs: tests, the simulator) a terrain keeps its data without a mesh: building
// one would cost a large share of a headless ride for nothing.
class Terrain : public Component {
 public:
  Terrain();
  ~Terrain() override;
  std::string TypeName() const override { return "Terrain"; }

  // Vertex colours of the mesh.
  TerrainMeshBuilder::Palette palette;
  static void Reflect(TypeBuilder<Terrain>& type);

  // Whether terrains are drawn at all: the running engine has a render system. Code that builds a mesh
  // ahead (on a worker) asks this first.
  static bool Drawn();

  // Takes the data and, when terrains are drawn, builds its mesh now, on the calling (main) thread.
  void SetTerrainData(std::shared_ptr<TerrainData> data);
  // Takes the data with a mesh already built from it (on a worker, with TerrainMeshBuilder::BuildMesh), or
  // with none where nothing draws: then the terrain has no mesh and adds no renderer.
  void SetTerrainData(std::shared_ptr<TerrainData> data, std::shared_ptr<Mesh> builtMesh);
  const std::shared_ptr<TerrainData>& GetTerrainData() const { return terrainData; }
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }

  // The material the terrain is drawn with (shared with whoever else holds it); null draws with
  // DefaultMaterial().
  void SetMaterialTemplate(std::shared_ptr<Material> value);
  const std::shared_ptr<Material>& MaterialTemplate() const { return materialTemplate; }
  // Lit, vertex-coloured and flat-shaded: the low-poly ground, shared by every terrain without its own.
  static const std::shared_ptr<Material>& DefaultMaterial();

  // World height of the surface under a world position (x and z clamped to the terrain); the object's own y
  // when there is no data.
  float SampleHeight(const Vector3& worldPosition) const;

 private:
  MeshRenderer& OwnRenderer();
  const std::shared_ptr<Material>& DrawnMaterial() const;

  std::shared_ptr<TerrainData> terrainData;
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> materialTemplate;
};

}  // namespace engine
