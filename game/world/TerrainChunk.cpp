/*
 * Generates the heights of one terrain tile in a background task and applies them when the task
 * completes. GenerateTerrainChunk copies all that the task needs into a GenerationInput, the task
 * produces heights and perhaps a mesh, Complete decides whether the result is still wanted, and
 * Apply hands it to the terrain and collider. Every run carries a generation number from the
 * manager, so a late result cannot replace a newer one. The object must be in position before
 * generation starts, because the position is read then.
 */
#include "game/world/TerrainChunk.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Noise.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "engine/terrain/TerrainData.h"

namespace game {
namespace {

constexpr int MIN_SUBDIVISIONS = 1;
constexpr int MAX_SUBDIVISIONS = 12;

// Grid coordinate to world coordinate along one side of the chunk, the same expression for both forms.
float SampleCoordinate(float origin, int index, float segments, float chunkSize) {
  // Here segments counts cells, one fewer than the samples, so the last sample lands on the far
  // edge. With origin 200, 4 cells and size 100, index 4 gives 300, which is also index 0 of the
  // next tile.
  return origin + static_cast<float>(index) / segments * chunkSize;
}

// Both borders are outside, as in River::Contains. It works on copied extents, so the background
// task touches no River.
bool InRiver(const std::vector<std::pair<float, float>>& rivers, float x) {
  for (const auto& [xMin, xMax] : rivers)
    if (xMin < x && x < xMax) return true;
  return false;
}

// Turns a world height into a fraction of the tile's depth above its base: with base -50 and depth
// 200, a height of 50 gives 100 / 200 = 0.5.
float Normalize(const TerrainChunk::GenerationInput& input, float height) {
  return engine::Mathf::InverseLerp(input.transformPosition.y, input.transformPosition.y + input.chunkDepth, height);
}

}  // namespace

TerrainChunk::TerrainChunk() = default;
TerrainChunk::~TerrainChunk() = default;

void TerrainChunk::Reflect(engine::TypeBuilder<TerrainChunk>& type) {
  type.Field("groundMaterial", &TerrainChunk::groundMaterial, DefaultGroundMaterial());
}

engine::MaterialSettings TerrainChunk::DefaultGroundMaterial() {
  engine::MaterialSettings settings;
  settings.flatShading = true;
  return settings;
}

void TerrainChunk::Awake() { terrain = engine::Ref<engine::Terrain>(GetComponent<engine::Terrain>()); }

// Returns the samples row by row, z choosing the row and x the column, so sample (i, j) is at j *
// count + i. It depends on its input alone and can therefore run in a background task. At least
// two samples per side are needed, since the cell count is a divisor.
std::vector<float> TerrainChunk::GenerateHeights(const GenerationInput& input) {
  const TerrainManager::HeightSettings& settings = input.settings;
  const int segments = input.Segments();
  const auto cells = static_cast<float>(segments - 1);
  const auto count = static_cast<size_t>(segments);

  // Everything that depends on x alone (the coarse hills, the river beds) or on z alone (the ridge) once per
  // column or row; only the fine noise varies per sample, and PerlinGrid fills it in one pass.
  std::vector<float> fineX(count), coarse(count), u(count), fineY(count), ridge(count);
  std::vector<char> carved(count);
  for (int i = 0; i < segments; ++i) {
    const float x = SampleCoordinate(input.transformPosition.x, i, cells, settings.chunkSize);
    u[static_cast<size_t>(i)] = x / settings.chunkSize;
    const float noiseX = settings.NoiseX(u[static_cast<size_t>(i)]);
    fineX[static_cast<size_t>(i)] = settings.FineNoiseX(noiseX);
    coarse[static_cast<size_t>(i)] = settings.Coarse(noiseX);
    carved[static_cast<size_t>(i)] = InRiver(input.rivers, x) ? 1 : 0;
  }
  for (int j = 0; j < segments; ++j) {
    const float z = SampleCoordinate(input.transformPosition.z, j, cells, settings.chunkSize);
    const float w = z / settings.chunkSize;
    fineY[static_cast<size_t>(j)] = settings.FineNoiseY(w);
    ridge[static_cast<size_t>(j)] = TerrainManager::HeightSettings::Ridge(w);
  }
  std::vector<float> grid(count * count);
  engine::Noise::PerlinGrid(fineX, fineY, grid);
  for (size_t j = 0; j < count; ++j) {
    float* row = grid.data() + j * count;
    for (size_t i = 0; i < count; ++i) {
      // The grid holds the fine noise until this point, and each value is replaced in place by its
      // final height. A carved sample gets 0, the tile's base.
      row[i] = carved[i] ? 0.0f : Normalize(input, settings.Combine(row[i], coarse[i], ridge[j], u[i]));
    }
  }
  return grid;
}

// A single sample of the same landscape, computed through Height instead of the split terms. A
// change to the carving or the normalising has to be made here and in GenerateHeights alike.
float TerrainChunk::CalculateHeight(const GenerationInput& input, int x, int z) {
  const auto cells = static_cast<float>(input.Segments() - 1);
  const float worldX = SampleCoordinate(input.transformPosition.x, x, cells, input.settings.chunkSize);
  const float worldZ = SampleCoordinate(input.transformPosition.z, z, cells, input.settings.chunkSize);
  if (InRiver(input.rivers, worldX)) return 0.0f;
  return Normalize(input, input.settings.Height(worldX, worldZ));
}

void TerrainChunk::GenerateTerrainChunk(int storageIndex, bool collision) {
  TerrainManager* owner = manager.Get();
  if (!owner) {
    engine::Log::Error("Terrain chunk '" + GetSceneObject().Path() + "' has no manager to generate for.");
    return;
  }
  GenerationInput input;
  input.settings = owner->Settings();
  input.subdivisions = std::clamp(owner->subdivisions, MIN_SUBDIVISIONS, MAX_SUBDIVISIONS);
  input.chunkDepth = owner->chunkDepth;

  auto data = std::make_shared<engine::TerrainData>();
  data->SetHeightmapResolution(input.Segments());
  data->SetSize(engine::Vector3(input.settings.chunkSize, input.chunkDepth, input.settings.chunkSize));
  // Kept in the member as well as the input, so that both describe the position this run was
  // generated for.
  transformPosition = GetTransform().Position();
  input.transformPosition = transformPosition;
  // The completion holds only a weak pointer, so this member keeps the data alive until the result
  // arrives. A newer run replaces it.
  terrainData = data;
  input.rivers = owner->RiverExtents();
  input.buildMesh = engine::Terrain::Drawn();
  if (const engine::Terrain* own = terrain.Get()) input.palette = own->palette;

  // Counted before the task is queued, so that its completion always finds its own run in the
  // count.
  ++pendingGenerations;
  latestGeneration = owner->BeginGeneration(storageIndex);
  engine::Engine::Current()->Tasks().Run<Result>(
      [input = std::move(input), name = GetSceneObject().Name(), collision] {
        Result result;
        // A chunk only drawn, where nothing draws, has its grid worked out if anything ever reads it.
        if (!collision && !input.buildMesh) {
          // The source carries its own copy of the input and so stays valid after the task has
          // ended.
          result.heightsSource = [input] { return GenerateHeights(input); };
          return result;
        }
        result.heights = GenerateHeights(input);
        if (input.buildMesh) {
          // Built here too, so that the main thread only swaps buffers.
          engine::TerrainData shaped;
          // The mesh is built from a private TerrainData, which leaves the shared one untouched by
          // the task.
          shaped.SetHeightmapResolution(input.Segments());
          shaped.SetSize(engine::Vector3(input.settings.chunkSize, input.chunkDepth, input.settings.chunkSize));
          shaped.SetHeights(result.heights);
          result.mesh = engine::TerrainMeshBuilder::BuildMesh(shaped, input.palette, name);
        }
        return result;
      },
      [self = engine::Ref<TerrainChunk>(this), weakData = std::weak_ptr<engine::TerrainData>(data), storageIndex,
       collision, generation = latestGeneration](Result result) {
        // The chunk may have been destroyed while the task ran, so it is reached through a
        // reference that can turn empty.
        TerrainChunk* chunk = self.Get();
        if (!chunk) {
          engine::Log::Warning("Terrain generation couldn't finish because the terrain object was destroyed.");
          return;
        }
        chunk->Complete(std::move(result), weakData, storageIndex, collision, generation);
      });
}

void TerrainChunk::Complete(Result result, const std::weak_ptr<engine::TerrainData>& data, int storageIndex,
                            bool collision, uint64_t generation) {
  // Comes before every early return so that dropped results are counted too; the discard below
  // relies on reaching zero.
  --pendingGenerations;
  if (GetSceneObject().IsDestroyed() || !terrain) {
    engine::Log::Warning("Terrain generation couldn't finish because the terrain object was destroyed.");
    return;
  }
  TerrainManager* owner = manager.Get();
  // The first test catches a newer run of this same chunk, the second a newer run for the slot,
  // perhaps by another chunk. If this chunk holds generation 7 and the slot has since been given
  // 8, result 7 is dropped. Without a manager only the first test applies.
  if (generation != latestGeneration || (owner && !owner->IsNewestGeneration(storageIndex, generation))) {
    // Superseded: a newer landscape for this slot is applied or on its way. The chunk goes once none of its
    // own generations is left to arrive.
    if (owner && pendingGenerations == 0) owner->DiscardChunk(*this);
    return;
  }
  std::shared_ptr<engine::TerrainData> target = data.lock();
  if (!target) {
    engine::Log::Warning("Terrain generation couldn't finish because the terrain object was destroyed.");
    return;
  }
  Apply(std::move(result), std::move(target), storageIndex, collision);
}

// The data gets its heights, or the function that computes them on demand, before the terrain and
// collider receive it. Both share one TerrainData, so the drawn ground and the solid ground match.
void TerrainChunk::Apply(Result result, std::shared_ptr<engine::TerrainData> data, int storageIndex, bool collision) {
  if (result.heightsSource) data->SetHeightsSource(std::move(result.heightsSource));
  else data->SetHeights(std::move(result.heights));
  engine::Terrain& own = *terrain;
  own.SetTerrainData(data, std::move(result.mesh));
  own.SetMaterialTemplate(groundMaterial.Shared());
  if (auto* collider = GetComponent<engine::TerrainCollider>()) {
    // A run without collision removes the collider, and nothing in this method adds one back.
    if (collision) collider->SetTerrainData(data);
    else engine::Destroy(*collider);
  }
  // Told last, when the heights, mesh, material and collider are already in place.
  if (TerrainManager* owner = manager.Get()) owner->UpdateTerrainChunk(storageIndex, *this);
}

}  // namespace game
