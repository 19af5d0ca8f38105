#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialSettings.h"
#include "engine/terrain/TerrainMeshBuilder.h"
#include "game/world/TerrainManager.h"

namespace engine {
template <class T>
class TypeBuilder;
class Mesh;
class Terrain;
class TerrainData;
}  // namespace engine

namespace game {

// One generated piece of the ground: a height-map terrain (and, under the camera, its collider) covering
// chunkSize × chunkSize from its position, the minimum corner, with heights from its y to y + chunkDepth.
// Its grid is computed on a worker thread from copies taken when the generation starts; the result is
// applied on the main thread, and then the chunk takes its slot in the manager's window.
class TerrainChunk : public engine::Behaviour {
 public:
  // Everything a generation reads, copied on the main thread when it starts.
  struct GenerationInput {
    TerrainManager::HeightSettings settings;
    int subdivisions = 0;
    float chunkDepth = 0.0f;
    engine::Vector3 transformPosition{0.0f};
    // (xMin, xMax) of each river registered when the generation started.
    std::vector<std::pair<float, float>> rivers;
    // The render mesh is built only where something draws the ground.
    bool buildMesh = false;
    engine::TerrainMeshBuilder::Palette palette;

    int Segments() const { return (1 << subdivisions) + 1; }
  };

  TerrainChunk();
  ~TerrainChunk() override;

  // How the generated ground is drawn: lit, vertex-coloured by the terrain's palette, flat-shaded.
  engine::MaterialSettings groundMaterial = DefaultGroundMaterial();
  engine::Ref<TerrainManager> manager;

  static void Reflect(engine::TypeBuilder<TerrainChunk>& type);
  static engine::MaterialSettings DefaultGroundMaterial();

  // Starts the asynchronous generation and returns at once; the chunk joins window slot storageIndex when
  // its grid has been applied, unless a newer generation for that slot started meanwhile: then this result
  // is dropped, and so is the chunk unless it holds a slot.
  void GenerateTerrainChunk(int storageIndex, bool collision);
  bool GenerationPending() const { return pendingGenerations > 0; }
  const engine::Vector3& TransformPosition() const { return transformPosition; }
  engine::Terrain* GetTerrain() const { return terrain.Get(); }

  // The whole normalised grid, [row = z sample][column = x sample]. Pure; runs on a worker.
  static std::vector<float> GenerateHeights(const GenerationInput& input);
  // One normalised sample at grid column x, row z, sample by sample through the height function; the grid
  // form gives the same bits, faster.
  static float CalculateHeight(const GenerationInput& input, int x, int z);

  void Awake() override;

 private:
  struct Result {
    std::vector<float> heights;
    std::shared_ptr<engine::Mesh> mesh;
    // Instead of heights, for a chunk that nothing collides with or draws: the grid on first read.
    std::function<std::vector<float>()> heightsSource;
  };
  void Apply(Result result, std::shared_ptr<engine::TerrainData> data, int storageIndex, bool collision);
  void Complete(Result result, const std::weak_ptr<engine::TerrainData>& data, int storageIndex, bool collision,
                uint64_t generation);

  engine::Ref<engine::Terrain> terrain;
  engine::Vector3 transformPosition{0.0f};
  // The height-data object of the latest generation; a result meant for an older one finds it gone.
  std::shared_ptr<engine::TerrainData> terrainData;
  int pendingGenerations = 0;
  // The number of this chunk's latest generation; the results of earlier ones are stale.
  uint64_t latestGeneration = 0;
};

}  // namespace game
