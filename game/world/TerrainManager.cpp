/*
 * Answers ground queries from one height formula and keeps three terrain chunks placed around the
 * camera. Queries go through Settings to Height and need no chunk; only the raycast consults the
 * physics scene. Update turns the camera's x into a cell, and a change of cell makes
 * RefreshTerrain start a generation for each slot. A finished chunk takes its slot through
 * UpdateTerrainChunk, so the old one stays until then. Both paths share randomnessOffset: a new
 * draw changes query answers at once, the visible ground only after the rebuild.
 */
#include "game/world/TerrainManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/world/ChunkManager.h"
#include "game/world/River.h"
#include "game/world/TerrainChunk.h"

namespace game {
namespace {

// Normalising anything this short gives the zero vector, as the ground-orientation rule asks.
constexpr float MIN_NORMALIZE_LENGTH = 1e-5f;
// Noise x is shifted this far so that the start of the slope does not sit on the noise lattice's origin.
constexpr float NOISE_X_SHIFT = 100.0f;
// The coarse noise runs this many times slower than the fine one.
constexpr float HILL_STRETCH = 10.0f;

engine::Vector3 NormalizeOrZero(const engine::Vector3& v) {
  const float length = glm::length(v);
  return length > MIN_NORMALIZE_LENGTH ? v / length : engine::Vector3(0.0f);
}

}  // namespace

float TerrainManager::HeightSettings::NoiseX(float u) const { return u * terrainFrequency + NOISE_X_SHIFT; }

// Noise y is fixed at 0, so the hills vary along x only.
float TerrainManager::HeightSettings::Coarse(float noiseX) const {
  return engine::Noise::Perlin((noiseX + randomnessOffset) / HILL_STRETCH, 0.0f);
}

// Half a sine wave across the chunk in z: 0 at w = 0 and w = 1, 1 at w = 0.5, negative just
// outside that span.
float TerrainManager::HeightSettings::Ridge(float w) { return std::sin(w * engine::Mathf::PI); }

// With chunkSize 300 and incline 30, x = 600 gives u = 2, so the slope term lowers the ground by
// 60. Change the arithmetic in the shared pieces, not here, or the row-wise code stops matching.
float TerrainManager::HeightSettings::Height(float x, float z) const {
  const float u = x / chunkSize;
  const float w = z / chunkSize;
  const float noiseX = NoiseX(u);
  const float fine = engine::Noise::Perlin(FineNoiseX(noiseX), FineNoiseY(w));
  return Combine(fine, Coarse(noiseX), Ridge(w), u);
}

// The defaults repeat the header's initialisers, so change both together. randomnessOffset is left
// out because Awake draws it.
void TerrainManager::Reflect(engine::TypeBuilder<TerrainManager>& type) {
  type.Field("terrainChunkPrefab", &TerrainManager::terrainChunkPrefab)
      .Field("subdivisions", &TerrainManager::subdivisions, 7)
      .Field("chunkSize", &TerrainManager::chunkSize, 300.0f)
      .Field("chunkDepth", &TerrainManager::chunkDepth, 100.0f)
      .Field("incline", &TerrainManager::incline, 0.0f)
      .Field("terrainFrequency", &TerrainManager::terrainFrequency, 1.0f)
      .Field("bumpDepth", &TerrainManager::bumpDepth, 0.0f)
      .Field("hillDepth", &TerrainManager::hillDepth, 0.0f)
      .Field("ridgeDepth", &TerrainManager::ridgeDepth, 0.0f);
}

TerrainManager::HeightSettings TerrainManager::Settings() const {
  HeightSettings settings;
  settings.chunkSize = chunkSize;
  settings.incline = incline;
  settings.terrainFrequency = terrainFrequency;
  settings.bumpDepth = bumpDepth;
  settings.hillDepth = hillDepth;
  settings.ridgeDepth = ridgeDepth;
  settings.randomnessOffset = randomnessOffset;
  return settings;
}

float TerrainManager::GetHeightAtPosition(float x, float z) const { return Settings().Height(x, z); }

engine::Vector3 TerrainManager::GetTerrainPointAtPosition(float x, float z) const {
  return engine::Vector3(x, GetHeightAtPosition(x, z), z);
}

engine::Vector3 TerrainManager::GetRaycastPointAtCoordinates(float x, float z) {
  terrainPoint = GetTerrainPointAtPosition(x, z);
  raycastOrigin = terrainPoint + engine::Vector3(0.0f, RAYCAST_HEIGHT, 0.0f);
  hit = engine::RaycastHit();
  if (engine::Physics::Raycast(raycastOrigin, engine::Vector3(0.0f, -1.0f, 0.0f), hit,
                               engine::Physics::INFINITE_DISTANCE, engine::PhysicsLayers::GetMask({"Default"})))
    return hit.point;
  return terrainPoint;
}

// Takes the slope from height differences one unit ahead in z and in x. The cross product must
// stay forward × right: on flat ground (0, 0, 1) × (1, 0, 0) gives (0, 1, 0), and swapping them
// would point up into the ground.
engine::Quaternion TerrainManager::GetRotationAtPosition(float x, float z) {
  CacheBasePoint = GetTerrainPointAtPosition(x, z);
  CacheForwardPoint = GetTerrainPointAtPosition(x, z + 1.0f);
  CacheRightPoint = GetTerrainPointAtPosition(x + 1.0f, z);
  CacheForwardVector = NormalizeOrZero(CacheForwardPoint - CacheBasePoint);
  CacheRightVector = NormalizeOrZero(CacheRightPoint - CacheBasePoint);
  const engine::Vector3& f = CacheForwardVector;
  const engine::Vector3& r = CacheRightVector;
  CacheUpVector = engine::Vector3(f.y * r.z - f.z * r.y, f.z * r.x - f.x * r.z, f.x * r.y - f.y * r.x);
  return engine::Rotation::LookRotation(CacheForwardVector, CacheUpVector);
}

void TerrainManager::Awake() {
  // When registration fails, the flag stays false and Update does nothing, so this object never
  // builds a window.
  registered = InitInstance(false);
  if (!registered) return;
  RefreshRandomnessOffset();
  _camera = engine::Camera::Main();
}

void TerrainManager::Update() {
  if (!registered) return;
  // A camera that joins the scene after the manager (objects of one scene wake in file order) is picked up
  // here; without one the window waits.
  if (!_camera) _camera = engine::Camera::Main();
  if (!_camera) return;
  currentTerrainIndex = WindowCell(_camera->GetTransform().Position().x);
  // lastTerrainIndex starts at -100, far from the cells near the start, so the first update with a
  // camera there builds the window.
  if (currentTerrainIndex != lastTerrainIndex) RefreshTerrain();
  lastTerrainIndex = currentTerrainIndex;
}

// Floor, not truncation, keeps the cells equally wide across zero: x = -50 gives cell -1 and x =
// 250 gives cell 2.
int TerrainManager::WindowCell(float x) { return static_cast<int>(std::floor(x / WINDOW_CELL_SIZE)); }

void TerrainManager::ResetTerrainManager() {
  RefreshRandomnessOffset();
  // The reset runs before the camera has followed the bicycle back to the start; a window built where the
  // camera was would leave the start without ground until the next frames rebuilt it.
  currentTerrainIndex = WindowCell(ATTEMPT_START_X);
  // Marking the start's cell as handled keeps Update from building the same window again once the
  // camera is there.
  lastTerrainIndex = currentTerrainIndex;
  // Every river registered now belongs to the scenery of the landscape being replaced: the chunk reset that
  // follows destroys it all, and the new scenery's rivers are carved by the next rebuild.
  carveRegisteredRivers = false;
  // The flag needs to be off only during this call, because each generation copies its river
  // extents when it starts, not when its worker runs.
  RefreshTerrain();
  carveRegisteredRivers = true;
}

// One counter serves all slots and its first number is 1, so the initial 0 in newestGenerations
// matches no generation. If slot 1 was given 2 and then 5, the result numbered 2 is refused
// whenever it arrives.
uint64_t TerrainManager::BeginGeneration(int slot) {
  ++generationsStarted;
  if (slot >= 0 && slot < static_cast<int>(newestGenerations.size()))
    newestGenerations[static_cast<size_t>(slot)] = generationsStarted;
  return generationsStarted;
}

bool TerrainManager::IsNewestGeneration(int slot, uint64_t generation) const {
  // Outside the window nothing can supersede a generation (nor does it take a slot).
  if (slot < 0 || slot >= static_cast<int>(newestGenerations.size())) return true;
  return newestGenerations[static_cast<size_t>(slot)] == generation;
}

// A chunk in the window may have been asked to generate again; dropping that stale result must not
// remove the ground it already shows.
void TerrainManager::DiscardChunk(TerrainChunk& chunk) {
  for (const engine::Ref<TerrainChunk>& held : terrainChunks)
    if (held.Get() == &chunk) return;
  if (engine::Engine* running = engine::Engine::Current()) running->DestroyImmediate(chunk.GetSceneObject());
}

std::vector<std::pair<float, float>> TerrainManager::RiverExtents() const {
  std::vector<std::pair<float, float>> extents;
  if (!carveRegisteredRivers) return extents;
  if (const ChunkManager* chunks = ChunkManager::Instance()) {
    for (const engine::Ref<River>& river : chunks->Rivers)
      if (const River* live = river.Get()) extents.emplace_back(live->xMin, live->xMax);
  }
  return extents;
}

void TerrainManager::UpdateTerrainChunk(int index, TerrainChunk& newChunk) {
  if (index < 0 || index >= static_cast<int>(terrainChunks.size())) return;
  TerrainChunk* old = terrainChunks[static_cast<size_t>(index)].Get();
  // The slot is refilled before the old chunk is destroyed, so it never refers to a dead one. A
  // chunk that regenerated into its own slot is both old and new, and the test below keeps it
  // alive.
  terrainChunks[static_cast<size_t>(index)] = engine::Ref<TerrainChunk>(&newChunk);
  if (old && old != &newChunk) {
    if (engine::Engine* running = engine::Engine::Current()) running->DestroyImmediate(old->GetSceneObject());
  }
}

TerrainChunk* TerrainManager::ChunkInSlot(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(terrainChunks.size())) return nullptr;
  return terrainChunks[static_cast<size_t>(slot)].Get();
}

// Positions step by a third of a chunk, so indices three apart make neighbours that touch. With
// chunkSize 300 and c = 0 the chunks cover x from -400 to -100, -100 to 200 and 200 to 500, which
// puts the camera's cell in the middle third of the collider chunk.
void TerrainManager::RefreshTerrain() {
  const int c = currentTerrainIndex;
  CreateTerrainChunk(c - 4, 0, false);
  CreateTerrainChunk(c - 1, 1, true);
  CreateTerrainChunk(c + 2, 2, false);
}

void TerrainManager::CreateTerrainChunk(int locationIndex, int storageIndex, bool collision) {
  const engine::Prefab* prefab = terrainChunkPrefab.Get();
  if (!prefab) {
    engine::Log::Error("TerrainManager Error: terrainChunkPrefab not assigned.");
    return;
  }
  engine::SceneObject* copy = engine::Instantiate(*prefab, &GetSceneObject());
  TerrainChunk* chunk = copy ? copy->GetComponent<TerrainChunk>() : nullptr;
  if (!chunk) {
    engine::Log::Error("TerrainManager Error: terrainChunkPrefab has no TerrainChunk.");
    if (copy) engine::Destroy(*copy);
    return;
  }
  chunk->manager = engine::Ref<TerrainManager>(this);
  const auto location = static_cast<float>(locationIndex);
  // The slope falls by incline per chunk, hence a third of it per step. Half of chunkDepth is then
  // taken off so that the height range extends both above and below the slope. With incline 30,
  // chunkDepth 100 and location -1, y is 10 - 50 + 1 = -39.
  copy->GetTransform().SetPosition(
      engine::Vector3(chunkSize / 3.0f * location, (incline / -3.0f) * location - 0.5f * chunkDepth + 1.0f, 0.0f));
  // Must come last: the generation copies its input as it starts, so the manager and the position
  // have to be set by now.
  chunk->GenerateTerrainChunk(storageIndex, collision);
}

void TerrainManager::RefreshRandomnessOffset() {
  randomnessOffset = static_cast<float>(engine::Random::Range(0, RANDOMNESS_OFFSET_RANGE));
}

}  // namespace game
