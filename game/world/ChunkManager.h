#pragma once
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Singleton.h"

namespace engine {
class Prefab;
}

namespace game {

class ChunkInstance;
class ChunkPrefab;
class River;
class SO_ChunkGroup;

// Streams the scenery: the level's chunk sequence (fixed templates and draws from groups; random
// "out of bounds" templates before and after it), one inactive copy per template, and exactly three live
// chunk instances around the bicycle, the one it is in and its two neighbours. Chunk k is centred on
// x = 300 k. It also keeps the registry of rivers that the terrain carves.
class ChunkManager : public Singleton<ChunkManager> {
 public:
  static constexpr int CHUNK_SIZE = 300;

  engine::Ref<SO_ChunkGroup> outOfBoundsChunks;
  std::vector<engine::Ref<River>> Rivers;

  static void Reflect(engine::TypeBuilder<ChunkManager>& type);

  int GetCurrentChunkIndex() const { return currentChunkIndex; }
  const std::map<int, engine::Ref<ChunkInstance>>& ChunkInstances() const { return chunkInstances; }
  const std::vector<engine::Ref<engine::Prefab>>& ChunkSequence() const { return chunkSequence; }
  const std::map<std::string, engine::Ref<ChunkPrefab>>& ChunkPrefabCache() const { return chunkPrefabCache; }

  // Whose x decides the current chunk. The bicycle when it exists; without one (tests, a camera flown
  // along the slope) the main camera.
  void Follow(engine::SceneObject* target) { followed = engine::Ref<engine::SceneObject>(target); }

  // Rebuilds everything at once: sequence, cache, and the three instances, complete when it returns.
  void ResetChunkManager();
  // The per-frame streaming step.
  void ChunkUpdate();
  // Forgets the instance at index without touching it.
  void RemoveChunkInstanceAt(int index);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void DestroyChunkInstances();
  void UpdateChunkIndex();
  void UpdateLastChunkIndex() { lastChunkIndex = currentChunkIndex; }
  void RefreshChunkVisibility(bool async);
  void InstantiateChunk(int index, bool async);
  ChunkInstance* CreateChunkInstance(ChunkPrefab& prefab, int managerIndex, bool async);
  std::string ChunkNameFromChunkIndex(int index) const;
  static bool IndexInBounds(const std::vector<engine::Ref<engine::Prefab>>& list, int index);
  std::vector<int> GetVisibleChunksIndexes() const;
  void InitializeChunkSequence();
  void CacheRelevantChunks();
  void CacheChunkPrefab(const engine::Prefab* prefab);
  void RemoveDestroyedRivers();
  float TrackedX() const;

  std::map<std::string, engine::Ref<ChunkPrefab>> chunkPrefabCache;
  std::map<int, engine::Ref<ChunkInstance>> chunkInstances;
  std::vector<engine::Ref<engine::Prefab>> chunkSequence;
  int currentChunkIndex = 0;
  int lastChunkIndex = INT_MIN;
  engine::Ref<engine::SceneObject> followed;
  // Copies are cloned under this inactive holder, so that no template component wakes up in a copy.
  engine::Ref<engine::SceneObject> cacheStaging;
};

}  // namespace game
