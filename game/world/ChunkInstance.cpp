/*
 * Fills a chunk with props from its template copy and later empties it, using routines that run
 * through in one go or pause after every 30 props. SpawnProps starts Fill and DestroyProps starts
 * Empty, both through Begin, and processingCoroutine holds the one still running. Fill takes each
 * child of the copy through the same steps, from wrapper to river. UsedBy marks the copy as taken
 * until the fill ends or is stopped. A bicycle reset runs pending work to its end.
 */
#include "game/world/ChunkInstance.h"

#include <fmt/format.h>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/MeshRenderer.h"
#include "game/bicycle/Bicycle.h"
#include "game/world/AlignToGround.h"
#include "game/world/Bridge.h"
#include "game/world/BridgeEnd.h"
#include "game/world/BridgeRuntime.h"
#include "game/world/ChunkManager.h"
#include "game/world/ChunkPrefab.h"
#include "game/world/EnvironmentPrefabDefinition.h"
#include "game/world/PrefabInstance.h"
#include "game/world/River.h"
#include "game/world/TerrainManager.h"

namespace game {
namespace {

// Models embedded in a template come in lying on their back at a hundred times their size (the modelling
// tool's axes and units); the placed model is turned upright and scaled down.
constexpr float EMBEDDED_MODEL_TURN = 90.0f;
constexpr float EMBEDDED_MODEL_SCALE = 0.01f;
constexpr float PERCENT = 100.0f;

}  // namespace

bool ChunkInstance::ProcessingInProgress() const { return IsRoutineRunning(processingCoroutine); }

std::string ChunkInstance::PrefabName() const {
  const ChunkPrefab* copy = chunkPrefab.Get();
  return copy ? copy->GetSceneObject().Name() : std::string();
}

void ChunkInstance::SpawnProps(ChunkPrefab& prefab, bool async) {
  if (ProcessingInProgress()) {
    engine::Log::Error(std::string(async ? "Async" : "Sync") +
                       " chunk init call blocked, chunk is already processing.");
    return;
  }
  chunkPrefab = engine::Ref<ChunkPrefab>(&prefab);
  // The mark has to be set before Begin: a fill that doesn't wait ends inside that call and clears
  // it, so marking afterwards would leave the copy taken with no fill running.
  prefab.UsedBy = engine::Ref<ChunkInstance>(this);
  Begin(Fill(async));
}

void ChunkInstance::DestroyProps(bool async) {
  // Empty counts the props once at its start, so a fill still running beside it could add wrappers
  // it would never visit.
  StopProcessing();
  Begin(Empty(async));
}

void ChunkInstance::Begin(engine::Routine routine) {
  // A routine that never waits has finished inside StartRoutine and cleared its own handle already.
  const engine::RoutineHandle handle = StartRoutine(std::move(routine));
  if (IsRoutineRunning(handle)) processingCoroutine = handle;
}

void ChunkInstance::FinishCurrentCoroutine() {
  // Does nothing when no routine is running, so a reset may reach chunks that are already filled.
  if (ProcessingInProgress()) FinishRoutine(processingCoroutine);
}

void ChunkInstance::StopProcessing() {
  if (ProcessingInProgress()) StopRoutine(processingCoroutine);
  processingCoroutine = {};
  // A stopped fill reads the copy no more: another instance may move it at once.
  if (ChunkPrefab* copy = chunkPrefab.Get(); copy && copy->UsedBy == this) copy->UsedBy.Reset();
}

void ChunkInstance::Start() {
  // Without a bicycle nothing is subscribed, and resetSource stays empty, so OnDestroy has nothing
  // to undo.
  Bicycle* bicycle = Bicycle::Instance();
  if (!bicycle) return;
  resetSource = engine::Ref<Bicycle>(bicycle);
  resetSubscription = bicycle->onBikeReset.Subscribe([this] { FinishCurrentCoroutine(); });
}

void ChunkInstance::OnDestroy() {
  StopProcessing();
  if (Bicycle* bicycle = resetSource.Get()) bicycle->onBikeReset.Unsubscribe(resetSubscription);
}

// The routines ask this after they resume, because the object can be destroyed while they wait for
// the next frame.
bool ChunkInstance::Gone() const { return GetSceneObject().IsDestroyed(); }

engine::Routine ChunkInstance::Fill(bool async) {
  // A local reference keeps the fill on the copy it began with, whatever chunkPrefab holds later.
  const engine::Ref<ChunkPrefab> copyRef = chunkPrefab;
  const int n = copyRef ? static_cast<int>(copyRef->GetSceneObject().Children().size()) : 0;
  int counter = 0;
  for (int i = 0; i < n; ++i) {
    // The copy and its children are looked up again on each pass, as pointers from before a wait
    // may no longer hold. The count n is fixed at the start, so the index is also checked against
    // the current number of children.
    const ChunkPrefab* copy = copyRef.Get();
    if (Gone() || !copy) co_return;
    const auto& children = copy->GetSceneObject().Children();
    if (i >= static_cast<int>(children.size())) break;
    const engine::SceneObject& definition = *children[static_cast<size_t>(i)];

    // The wrapper comes first because the other steps pose it or add to it.
    engine::SceneObject& wrapper = CreatePropWrapper(definition);
    DropToGround(wrapper);
    SpawnPrefabInstances(definition, wrapper);
    AlignToGround(definition, wrapper);
    InitEmbeddedModels(definition, wrapper);
    InitEmbeddedColliders(definition, wrapper);
    RegisterRivers(definition, wrapper);
    // The index counts from 0, so four props report 0, 25, 50 and 75%, and then "Loaded" replaces
    // the percentage.
    processingStatus = fmt::format("Loading: {}%", static_cast<int>(GetPercentage(i, n)));

    ++counter;
    // With 65 props the fill waits after the 30th and the 60th and so spreads over three frames.
    // Without async it never waits.
    if (async && counter % PROPS_PER_FRAME == 0) co_await engine::NextFrame{};
  }
  if (Gone()) co_return;
  // Set only when the loop has ended normally; a fill that was stopped leaves it false.
  initialized = true;
  // The mark is cleared only while it still names this instance, so another instance's claim on
  // the copy stays.
  if (ChunkPrefab* copy = copyRef.Get(); copy && copy->UsedBy == this) copy->UsedBy.Reset();
  processingCoroutine = {};
  processingStatus = "Loaded";
}

engine::Routine ChunkInstance::Empty(bool async) {
  const int n = static_cast<int>(propInstances.size());
  int counter = 0;
  for (int i = 0; i < n; ++i) {
    if (Gone()) co_return;
    // A prop destroyed earlier leaves an empty reference, which is passed over but still counts
    // towards the progress.
    if (engine::SceneObject* wrapper = propInstances[static_cast<size_t>(i)].Get()) engine::Destroy(*wrapper);
    processingStatus = fmt::format("Destroying: {}%", static_cast<int>(GetPercentage(i, n)));
    ++counter;
    if (async && counter % PROPS_PER_FRAME == 0) co_await engine::NextFrame{};
  }
  if (Gone()) co_return;
  // The chunk's own object goes last: once it counts as destroyed, Gone would end the routine
  // before the other props were handled.
  engine::Destroy(GetSceneObject());
  processingCoroutine = {};
  processingStatus = "Destroyed";
}

engine::SceneObject& ChunkInstance::CreatePropWrapper(const engine::SceneObject& definition) {
  const std::string name =
      chunkPrefab ? chunkPrefab->GetSceneObject().Name() + "_" + definition.Name() : definition.Name();
  engine::SceneObject& wrapper = GetSceneObject().GetScene().CreateObject(name, &GetSceneObject());
  // Only the position is taken over. Rotation and scale stay with the later steps, which apply
  // them where the kind of prop calls for it.
  wrapper.GetTransform().SetPosition(definition.GetTransform().Position());
  propInstances.emplace_back(&wrapper);
  // The bridge markers are carried over to the wrappers. These are all children of the chunk's
  // object, so BridgeRuntime can look for its BridgeEnd among its siblings.
  if (definition.GetComponent<Bridge>()) wrapper.AddComponent<BridgeRuntime>();
  if (definition.GetComponent<BridgeEnd>()) wrapper.AddComponent<BridgeEnd>();
  return wrapper;
}

void ChunkInstance::DropToGround(engine::SceneObject& wrapper) const {
  const TerrainManager* terrain = TerrainManager::Instance();
  if (!terrain) return;
  engine::Transform& transform = wrapper.GetTransform();
  engine::Vector3 position = transform.Position();
  // Only the height changes. Without a terrain the prop keeps the height its definition has.
  position.y = terrain->GetHeightAtPosition(position.x, position.z);
  transform.SetPosition(position);
}

// Returns null when the definition has no marker, when the marker's name is unknown (logged) or
// when there is no model to place. Fill ignores the result; InitEmbeddedModels needs it to correct
// the placed model.
engine::SceneObject* ChunkInstance::SpawnPrefabInstances(const engine::SceneObject& definition,
                                                         engine::SceneObject& wrapper) const {
  const PrefabInstance* marker = definition.GetComponent<PrefabInstance>();
  if (!marker) return nullptr;
  const EnvironmentPrefabDefinition* found = marker->GetPrefabDefinition();
  if (!found) {
    engine::Log::Warning("Prefab \"" + marker->prefabName + "\" was not found.");
    return nullptr;
  }
  const engine::Prefab* model = found->GetRandomPrefab();
  return model ? engine::Instantiate(*model, &wrapper) : nullptr;
}

void ChunkInstance::AlignToGround(const engine::SceneObject& definition, engine::SceneObject& wrapper) const {
  // The game:: prefix is needed because inside the class the plain name means this method, not the
  // component type.
  if (!definition.GetComponent<game::AlignToGround>()) return;
  TerrainManager* terrain = TerrainManager::Instance();
  if (!terrain) return;
  const engine::Vector3 position = wrapper.GetTransform().Position();
  wrapper.GetTransform().SetRotation(terrain->GetRotationAtPosition(position.x, position.z));
}

void ChunkInstance::InitEmbeddedModels(const engine::SceneObject& definition, engine::SceneObject& wrapper) const {
  if (!definition.GetComponent<engine::MeshRenderer>()) return;
  engine::SceneObject* clone = engine::Instantiate(definition, &wrapper);
  if (!clone) return;
  // The wrapper already stands at the definition's position, so an offset kept by the clone would
  // count it twice.
  clone->GetTransform().SetLocalPosition(zeroVector);
  // Children of the clone may be markers for library models of their own.
  for (size_t k = 0; k < clone->Children().size(); ++k) {
    engine::SceneObject& part = *clone->Children()[k];
    // The part is both marker and parent, so the model hangs below it and follows its pose. It is
    // not added to the list this loop walks.
    if (engine::SceneObject* placed = SpawnPrefabInstances(part, part)) {
      engine::Transform& transform = placed->GetTransform();
      transform.Rotate(engine::Vector3(1.0f, 0.0f, 0.0f), EMBEDDED_MODEL_TURN, engine::Space::Self);
      // Multiplying keeps the model's own proportions: a scale of 2 becomes 0.02.
      transform.SetLocalScale(transform.LocalScale() * EMBEDDED_MODEL_SCALE);
    }
  }
}

void ChunkInstance::InitEmbeddedColliders(const engine::SceneObject& definition, engine::SceneObject& wrapper) const {
  // A definition drawn through its own renderer brought its colliders along with its clone.
  if (definition.GetComponent<engine::MeshRenderer>()) return;
  const std::vector<engine::BoxCollider*> boxes = definition.GetComponents<engine::BoxCollider>();
  // Leaving here avoids an empty holder object under props that have no boxes.
  if (boxes.empty()) return;
  // One copy of the definition's boxes, posed like the definition relative to its wrapper.
  engine::SceneObject& holder = GetSceneObject().GetScene().CreateObject(definition.Name() + "_Colliders", &wrapper);
  holder.SetLayer(definition.Layer());
  holder.GetTransform().SetLocalRotation(definition.GetTransform().LocalRotation());
  holder.GetTransform().SetLocalScale(definition.GetTransform().LocalScale());
  for (const engine::BoxCollider* box : boxes) {
    auto& copy = holder.AddComponent<engine::BoxCollider>();
    copy.SetSize(box->Size());
    copy.SetCenter(box->Center());
    copy.SetIsTrigger(box->IsTrigger());
    copy.SetMaterial(box->Material());
  }
}

void ChunkInstance::RegisterRivers(const engine::SceneObject& definition, engine::SceneObject& wrapper) const {
  if (!definition.GetComponent<River>()) return;
  River& river = wrapper.AddComponent<River>();
  river.Init(definition.GetTransform().LocalScale() * River::SCALE_TO_HALF_WIDTH);
  // Without a manager the river still exists on its wrapper but is entered in no list.
  if (ChunkManager* owner = manager.Get()) owner->Rivers.emplace_back(&river);
}

float ChunkInstance::GetPercentage(int current, int total) {
  // The casts come before the division, as whole numbers would give 0 for 3 of 4 instead of 75. A
  // total of 0 yields 0 rather than a division by zero.
  return total > 0 ? static_cast<float>(current) / static_cast<float>(total) * PERCENT : 0.0f;
}

}  // namespace game
