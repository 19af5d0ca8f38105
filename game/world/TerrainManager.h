#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/Singleton.h"

namespace engine {
template <class T>
class TypeBuilder;
class Camera;
class Prefab;
}  // namespace engine

namespace game {

class TerrainChunk;

// The endless downhill ground of the flight scene. One closed-form height function of world x and z answers
// every ground question (wheels, altitude, props, flags), and a window of three generated chunks around the
// camera shows it and gives the middle one a collider. The window moves in 100 m cells; every crossing
// generates all three chunks anew, each on a worker thread.
class TerrainManager : public Singleton<TerrainManager> {
 public:
  // What the height function reads: copied whole into every chunk generation, so a worker never touches
  // the manager.
  struct HeightSettings {
    float chunkSize = 300.0f;
    float incline = 0.0f;
    float terrainFrequency = 1.0f;
    float bumpDepth = 0.0f;
    float hillDepth = 0.0f;
    float ridgeDepth = 0.0f;
    float randomnessOffset = 0.0f;

    // The ground height at world (x, z). Pure: equal settings give bit-identical heights on any thread.
    float Height(float x, float z) const;
    // The pieces of Height, for code that evaluates whole rows and columns at once and must agree with it
    // bit for bit: u = x / chunkSize and w = z / chunkSize.
    float NoiseX(float u) const;
    float FineNoiseX(float noiseX) const { return randomnessOffset + noiseX; }
    float FineNoiseY(float w) const { return w * terrainFrequency; }
    float Coarse(float noiseX) const;
    static float Ridge(float w);
    float Combine(float fine, float coarse, float ridge, float u) const {
      return fine * bumpDepth + coarse * hillDepth + ridge * ridgeDepth - u * incline;
    }
  };

  static constexpr float WINDOW_CELL_SIZE = 100.0f;
  // Every attempt starts here (the bicycle's reset puts it at x = 0), so a reset builds the window here.
  static constexpr float ATTEMPT_START_X = 0.0f;
  // Offsets are whole numbers drawn from [0, this).
  static constexpr int RANDOMNESS_OFFSET_RANGE = 100000;
  // The ray of GetRaycastPointAtCoordinates starts this far above the analytic ground.
  static constexpr float RAYCAST_HEIGHT = 100.0f;

  engine::Ref<engine::Prefab> terrainChunkPrefab;
  int subdivisions = 7;
  float chunkSize = 300.0f;
  float chunkDepth = 100.0f;
  float incline = 0.0f;
  float terrainFrequency = 1.0f;
  float bumpDepth = 0.0f;
  float hillDepth = 0.0f;
  float ridgeDepth = 0.0f;

  static void Reflect(engine::TypeBuilder<TerrainManager>& type);

  int Segments() const { return (1 << subdivisions) + 1; }
  float ChunkSize() const { return chunkSize; }
  float ChunkDepth() const { return chunkDepth; }
  float Incline() const { return incline; }
  float RandomnessOffset() const { return randomnessOffset; }
  // The bicycle's reset sets an offset of its own draw before rebuilding.
  void SetRandomnessOffset(float offset) { randomnessOffset = offset; }
  HeightSettings Settings() const;

  float GetHeightAtPosition(float x, float z) const;
  engine::Vector3 GetTerrainPointAtPosition(float x, float z) const;
  // The first solid surface on the "Default" layer below a point 100 m above the ground at (x, z); the
  // analytic ground point when the ray meets nothing.
  engine::Vector3 GetRaycastPointAtCoordinates(float x, float z);
  engine::Quaternion GetRotationAtPosition(float x, float z);

  // A new landscape: a new offset, and the whole window rebuilt at once around the attempt's start.
  void ResetTerrainManager();
  // A chunk's generation finished: the chunk it replaces goes at once.
  void UpdateTerrainChunk(int index, TerrainChunk& newChunk);

  // Generations are numbered as they start. Only the newest one of a slot may take it: two may be in flight
  // for one slot (a reset during a rebuild, two resets in one frame) and finish in either order, and an
  // older landscape arriving last must not replace the newer one.
  uint64_t BeginGeneration(int slot);
  bool IsNewestGeneration(int slot, uint64_t generation) const;
  // A chunk whose result was superseded: it goes at once unless it holds a slot.
  void DiscardChunk(TerrainChunk& chunk);
  // The (xMin, xMax) extents a generation starting now carves.
  std::vector<std::pair<float, float>> RiverExtents() const;

  // The window's slots: 0 behind, 1 under the camera (with the collider), 2 ahead. Empty until generated.
  TerrainChunk* ChunkInSlot(int slot) const;
  int CurrentTerrainIndex() const { return currentTerrainIndex; }

  void Awake() override;
  void Update() override;

 private:
  void RefreshTerrain();
  void CreateTerrainChunk(int locationIndex, int storageIndex, bool collision);
  void RefreshRandomnessOffset();
  static int WindowCell(float x);

  engine::Ref<engine::Camera> _camera;
  std::array<engine::Ref<TerrainChunk>, 3> terrainChunks;
  float randomnessOffset = 0.0f;
  int currentTerrainIndex = 0;
  int lastTerrainIndex = -100;
  engine::Vector3 CacheBasePoint{0.0f};
  engine::Vector3 CacheForwardPoint{0.0f};
  engine::Vector3 CacheRightPoint{0.0f};
  engine::Vector3 CacheForwardVector{0.0f};
  engine::Vector3 CacheRightVector{0.0f};
  engine::Vector3 CacheUpVector{0.0f};
  engine::Vector3 terrainPoint{0.0f};
  engine::Vector3 raycastOrigin{0.0f};
  engine::RaycastHit hit;
  bool registered = false;
  std::array<uint64_t, 3> newestGenerations{};
  uint64_t generationsStarted = 0;
  bool carveRegisteredRivers = true;
};

}  // namespace game
