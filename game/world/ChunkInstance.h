#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class Bicycle;
class ChunkManager;
class ChunkPrefab;

// The live scenery of one 300 m chunk, filled from the cached copy of its template: each direct child of
// the copy is a prop definition, and becomes one prop wrapper on the ground, filled with models from the
// environment library. Filling and emptying run at once (a reset) or 30 props per frame (riding).
class ChunkInstance : public engine::Behaviour {
 public:
  static constexpr int PROPS_PER_FRAME = 30;

  engine::Ref<ChunkManager> manager;
  int managerIndex = 0;

  bool Initialized() const { return initialized; }
  const std::string& ProcessingStatus() const { return processingStatus; }
  bool ProcessingInProgress() const;
  // The name of the copy this instance was filled from; empty before.
  std::string PrefabName() const;
  const std::vector<engine::Ref<engine::SceneObject>>& PropInstances() const { return propInstances; }

  // Records the copy, marks it as used by this instance and fills the instance; refused (logged) while a
  // fill or an empty is running. With async false it completes before it returns.
  void SpawnProps(ChunkPrefab& prefab, bool async);
  // Stops what is running, empties the instance and then destroys its object.
  void DestroyProps(bool async);
  // Runs the pending fill or empty to its end now.
  void FinishCurrentCoroutine();
  // Stops the running fill or empty where it is.
  void StopProcessing();

  // A reset of the bicycle finishes what the instance still has to do, at once.
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Fill(bool async);
  engine::Routine Empty(bool async);
  void Begin(engine::Routine routine);
  bool Gone() const;

  engine::SceneObject& CreatePropWrapper(const engine::SceneObject& definition);
  void DropToGround(engine::SceneObject& wrapper) const;
  engine::SceneObject* SpawnPrefabInstances(const engine::SceneObject& definition, engine::SceneObject& wrapper) const;
  void AlignToGround(const engine::SceneObject& definition, engine::SceneObject& wrapper) const;
  void InitEmbeddedModels(const engine::SceneObject& definition, engine::SceneObject& wrapper) const;
  void InitEmbeddedColliders(const engine::SceneObject& definition, engine::SceneObject& wrapper) const;
  void RegisterRivers(const engine::SceneObject& definition, engine::SceneObject& wrapper) const;
  static float GetPercentage(int current, int total);

  std::vector<engine::Ref<engine::SceneObject>> propInstances;
  engine::RoutineHandle processingCoroutine;
  engine::Ref<ChunkPrefab> chunkPrefab;
  engine::Vector3 zeroVector{0.0f};
  bool initialized = false;
  std::string processingStatus;
  engine::Ref<Bicycle> resetSource;
  uint64_t resetSubscription = 0;
};

}  // namespace game
