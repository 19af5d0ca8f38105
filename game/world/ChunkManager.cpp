/*
 * Keeps a moving window of chunks alive around a tracked x. Each frame that x becomes a chunk
 * index, and when the index changes, missing chunks in the window are spawned from cached template
 * copies and those outside it are released. ResetChunkManager does the same at once after
 * rebuilding the random sequence. The sequence has to exist before the cache is filled from it,
 * and the cache before anything is spawned, because spawning looks its copy up by template name.
 */
#include "game/world/ChunkManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/progress/DataManager.h"
#include "game/world/ChunkInstance.h"
#include "game/world/ChunkPrefab.h"
#include "game/world/River.h"
#include "game/world/SO_ChunkGroup.h"
#include "game/world/SO_LevelData.h"
#include "game/world/TerrainManager.h"

namespace game {
namespace {

// Null both without a DataManager and when the manager holds no level, so callers need just one
// check.
const SO_LevelData* LevelData() {
  const DataManager* data = DataManager::Instance();
  return data ? data->LevelData.Get() : nullptr;
}

}  // namespace

void ChunkManager::Reflect(engine::TypeBuilder<ChunkManager>& type) {
  type.Field("outOfBoundsChunks", &ChunkManager::outOfBoundsChunks);
}

void ChunkManager::Awake() { InitInstance(false); }

// Reports the first problem found and disables nothing. Without a usable group, an index outside
// the sequence gets an empty name.
void ChunkManager::Start() {
  if (!LevelData()) {
    engine::Log::Error("ChunkManager Error: No level data supplied.");
  } else if (!outOfBoundsChunks) {
    engine::Log::Error("ChunkManager Error: OutOfBoundsChunks chunk group not assigned.");
  } else if (outOfBoundsChunks->Prefabs.empty()) {
    engine::Log::Error("ChunkManager Error: OutOfBoundsChunks chunk group cannot be empty.");
  }
}

void ChunkManager::Update() {
  // A duplicate lives until the end of its first frame; it must not stream a second set of chunks.
  if (Instance() != this) return;
  ChunkUpdate();
  RemoveDestroyedRivers();
}

// lastChunkIndex starts at INT_MIN, so the first call refreshes. A chunk that fails to spawn is
// not tried again until the index changes or the manager is reset.
void ChunkManager::ChunkUpdate() {
  UpdateChunkIndex();
  if (currentChunkIndex != lastChunkIndex) RefreshChunkVisibility(true);
  UpdateLastChunkIndex();
}

// The old instances go first, while their map is still intact. Storing the last index at the end
// keeps the next ChunkUpdate from refreshing again for the same position.
void ChunkManager::ResetChunkManager() {
  DestroyChunkInstances();
  InitializeChunkSequence();
  CacheRelevantChunks();
  UpdateChunkIndex();
  RefreshChunkVisibility(false);
  UpdateLastChunkIndex();
}

void ChunkManager::RemoveChunkInstanceAt(int index) { chunkInstances.erase(index); }

void ChunkManager::DestroyChunkInstances() {
  // Copied first: an instance's empty may end in callbacks that look at the map.
  const std::map<int, engine::Ref<ChunkInstance>> instances = chunkInstances;
  for (const auto& [index, instance] : instances)
    if (ChunkInstance* live = instance.Get()) live->DestroyProps(false);
  chunkInstances.clear();
}

// Falls back from the followed object to the main camera, then to 0, which selects chunk 0.
float ChunkManager::TrackedX() const {
  if (const engine::SceneObject* target = followed.Get()) return target->GetTransform().Position().x;
  if (const engine::Camera* camera = engine::Camera::Main()) return camera->GetTransform().Position().x;
  return 0.0f;
}

// Adding half a chunk puts the borders midway between centres: x = 149 gives floor(299 / 300) = 0
// and x = 150 gives 1. The floor matters left of the start: x = -151 gives floor(-1 / 300) = -1,
// where a plain cast would give 0.
void ChunkManager::UpdateChunkIndex() {
  const auto half = static_cast<float>(CHUNK_SIZE) / 2.0f;
  currentChunkIndex = static_cast<int>(std::floor((TrackedX() + half) / static_cast<float>(CHUNK_SIZE)));
}

std::vector<int> ChunkManager::GetVisibleChunksIndexes() const {
  return {currentChunkIndex - 1, currentChunkIndex, currentChunkIndex + 1};
}

// Going from chunk 4 to 5 moves the window from 3..5 to 4..6, so 6 is spawned and 3 released while
// 4 and 5 stay untouched.
void ChunkManager::RefreshChunkVisibility(bool async) {
  const std::vector<int> visible = GetVisibleChunksIndexes();
  for (const int index : visible) {
    const auto found = chunkInstances.find(index);
    // An entry whose instance has been destroyed counts as missing and is replaced.
    if (found == chunkInstances.end() || !found->second) InstantiateChunk(index, async);
  }
  // Collected first and erased afterwards, since erasing inside the range loop would invalidate
  // its iterator.
  std::vector<int> released;
  for (const auto& [index, instance] : chunkInstances) {
    if (std::find(visible.begin(), visible.end(), index) != visible.end()) continue;
    if (ChunkInstance* live = instance.Get()) live->DestroyProps(async);
    released.push_back(index);
  }
  for (const int index : released) chunkInstances.erase(index);
}

void ChunkManager::InstantiateChunk(int index, bool async) {
  const std::string name = ChunkNameFromChunkIndex(index);
  const auto cached = chunkPrefabCache.find(name);
  ChunkPrefab* copy = cached == chunkPrefabCache.end() ? nullptr : cached->second.Get();
  // Covers a name that was never cached as well as an entry whose copy no longer exists.
  if (!copy) {
    engine::Log::Error("Chunk got sequenced but not cached. Aborting.");
    return;
  }
  // The copy is about to move, and the earlier instance still reads its children's positions.
  if (copy->UsedForChunkInitialization()) copy->UsedBy->FinishCurrentCoroutine();
  const TerrainManager* terrain = TerrainManager::Instance();
  const float incline = terrain ? terrain->Incline() : 0.0f;
  // Each chunk sits one incline lower than the one before it: with an incline of 50, index 2 goes
  // to (600, -100, 0) and index -1 to (-300, 50, 0).
  copy->GetTransform().SetPosition(
      engine::Vector3(static_cast<float>(CHUNK_SIZE * index), -static_cast<float>(index) * incline, 0.0f));
  if (ChunkInstance* instance = CreateChunkInstance(*copy, index, async)) {
    chunkInstances[index] = engine::Ref<ChunkInstance>(instance);
  } else {
    engine::Log::Warning("Nepovedlo se instancovat chunk.");
  }
}

// Takes its position from the copy, so the copy must have been moved to its place before the call.
// The manager and index are set before SpawnProps so that they are there while it runs.
ChunkInstance* ChunkManager::CreateChunkInstance(ChunkPrefab& prefab, int managerIndex, bool async) {
  const engine::SceneObject& copy = prefab.GetSceneObject();
  engine::SceneObject& object = GetSceneObject().GetScene().CreateObject(copy.Name() + "_ChunkInstance");
  object.GetTransform().SetPosition(copy.GetTransform().Position());
  auto& instance = object.AddComponent<ChunkInstance>();
  instance.manager = engine::Ref<ChunkManager>(this);
  instance.managerIndex = managerIndex;
  instance.SpawnProps(prefab, async);
  return &instance;
}

// Inside the sequence the answer is fixed until the next reset. Outside it every call draws anew,
// so ask once per spawn; a chunk that is left and revisited may come back with another template.
std::string ChunkManager::ChunkNameFromChunkIndex(int index) const {
  if (IndexInBounds(chunkSequence, index)) {
    const engine::Prefab* prefab = chunkSequence[static_cast<size_t>(index)].Get();
    return prefab ? prefab->Name() : std::string();
  }
  const SO_ChunkGroup* group = outOfBoundsChunks.Get();
  if (!group || group->Prefabs.empty()) return std::string();
  const engine::Prefab* drawn =
      group->Prefabs[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(group->Prefabs.size())))].Get();
  return drawn ? drawn->Name() : std::string();
}

bool ChunkManager::IndexInBounds(const std::vector<engine::Ref<engine::Prefab>>& list, int index) {
  return !list.empty() && index >= 0 && index < static_cast<int>(list.size());
}

// Expands the level's items into one entry per chunk: a specific item with amount 2 followed by a
// group item with amount 3 fills indexes 0 to 1 and 2 to 4. Group draws are made here, so the
// layout holds until the next reset. Without a level the sequence stays empty and every index
// counts as out of bounds.
void ChunkManager::InitializeChunkSequence() {
  chunkSequence.clear();
  const SO_LevelData* level = LevelData();
  if (!level) return;
  for (const ChunkSequenceItem& item : level->chunkSequence) {
    switch (item.definition) {
      case Enums::ChunkSequenceItemType::Specific:
        // A rejected item takes up no indexes, so the items after it move closer to the start.
        if (!item.prefab) {
          engine::Log::Error("Specific chunk asset reference is null.");
          break;
        }
        for (int k = 0; k < item.amount; ++k) chunkSequence.push_back(item.prefab);
        break;
      case Enums::ChunkSequenceItemType::ChunkGroup: {
        const SO_ChunkGroup* group = item.group.Get();
        if (!group) {
          engine::Log::Error("Chunk group asset reference is null.");
          break;
        }
        if (group->Prefabs.empty()) {
          engine::Log::Error("Chunk group \"" + group->Name() + "\" is empty.");
          break;
        }
        const auto size = static_cast<int32_t>(group->Prefabs.size());
        for (int k = 0; k < item.amount; ++k)
          chunkSequence.push_back(group->Prefabs[static_cast<size_t>(engine::Random::Range(0, size))]);
        break;
      }
      default: engine::Log::Error("Unrecognized chunk sequence item definition type."); break;
    }
  }
}

// The whole out-of-bounds group is cached because its draws happen later, at spawn time. Copies
// from earlier resets are kept and reused.
void ChunkManager::CacheRelevantChunks() {
  for (const engine::Ref<engine::Prefab>& prefab : chunkSequence) CacheChunkPrefab(prefab.Get());
  if (const SO_ChunkGroup* group = outOfBoundsChunks.Get())
    for (const engine::Ref<engine::Prefab>& prefab : group->Prefabs) CacheChunkPrefab(prefab.Get());
}

// Copies are keyed by name alone, so two templates with the same name share the copy made first.
// An entry whose copy has been destroyed is made again.
void ChunkManager::CacheChunkPrefab(const engine::Prefab* prefab) {
  if (!prefab) return;
  const std::string& name = prefab->Name();
  if (const auto found = chunkPrefabCache.find(name); found != chunkPrefabCache.end() && found->second) return;
  if (!cacheStaging) {
    cacheStaging = engine::Ref<engine::SceneObject>(
        &GetSceneObject().GetScene().CreateObject("ChunkPrefabCache", &GetSceneObject(), false));
  }
  engine::SceneObject* copy = engine::Instantiate(*prefab, cacheStaging.Get());
  if (!copy) return;
  copy->SetName(name);
  // Must come before the move out of the inactive holder; otherwise the copy would become active
  // under the manager and its components would wake.
  copy->SetActive(false);
  copy->GetTransform().SetParent(&GetTransform(), true);
  chunkPrefabCache[name] = engine::Ref<ChunkPrefab>(&copy->AddComponent<ChunkPrefab>());
}

// The list holds references that turn empty when a river is destroyed. The remaining rivers keep
// their order.
void ChunkManager::RemoveDestroyedRivers() {
  Rivers.erase(std::remove_if(Rivers.begin(), Rivers.end(), [](const engine::Ref<River>& river) { return !river; }),
               Rivers.end());
}

}  // namespace game
