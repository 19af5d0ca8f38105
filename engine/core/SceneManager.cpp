/*
 * Keeps the recipes for building scenes and swaps the active scene in two steps: LoadScene only
 * notes a name, and ProcessPendingLoad later tears the old scene down and builds the new one.
 * Objects in the persistent scene are untouched by that swap. Both scene pointers are filled again
 * before the public call that unloaded them returns, because the accessors dereference them
 * unchecked.
 */
#include "engine/core/SceneManager.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine(engine),
      active(std::make_unique<Scene>("Untitled", -1)),
      persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
  for (const Registration& other : registrations) {
    // Checked before anything is changed, so a refused call leaves the list as it was. Negative
    // indices may be shared, and a scene may be registered again under its own index.
    if (other.buildIndex == buildIndex && other.name != name && buildIndex >= 0) {
      Log::Error(fmt::format("Scene '{}' can't take build index {}: scene '{}' has it", name, buildIndex, other.name));
      return;
    }
  }
  for (Registration& existing : registrations) {
    if (existing.name == name) {
      existing.buildIndex = buildIndex;
      existing.builder = std::move(builder);
      return;
    }
  }
  registrations.push_back({std::move(name), buildIndex, std::move(builder)});
}

// The pointer leads into the vector, so it is good only until the next Register.
const SceneManager::Registration* SceneManager::FindRegistration(std::string_view name) const {
  for (const Registration& registration : registrations)
    if (registration.name == name) return &registration;
  return nullptr;
}

bool SceneManager::IsRegistered(std::string_view name) const { return FindRegistration(name) != nullptr; }

bool SceneManager::LoadScene(std::string_view name) {
  if (!FindRegistration(name)) {
    Log::Error(fmt::format("Scene '{}' couldn't be loaded because it has not been registered", name));
    return false;
  }
  // A second request in the same frame overwrites the first: the last one wins.
  pendingLoad = std::string(name);
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  for (const Registration& registration : registrations) {
    if (registration.buildIndex == buildIndex) {
      // The index is resolved to a name now; the builder is looked up by that name when the load
      // runs.
      pendingLoad = registration.name;
      return true;
    }
  }
  Log::Error(
      fmt::format("Scene with build index {} couldn't be loaded because it has not been registered", buildIndex));
  return false;
}

// The whole tree moves, even when called for a deep child, and no activation callbacks run.
void SceneManager::MarkPersistent(SceneObject& object) {
  SceneObject& root = object.GetTransform().Root().GetSceneObject();
  if (&root.GetScene() == persistent.get()) return;
  // Detaching searches the old scene's root list, so it must come before AdoptRoot changes the
  // scene pointer.
  std::unique_ptr<SceneObject> owned = root.DetachFromOwner();
  if (owned) persistent->AdoptRoot(std::move(owned));
}

void SceneManager::Unload(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  onSceneUnloading.Invoke(*scene);
  for (const auto& system : engine.systems) system->SceneUnloading(*scene);
  // Tear-down callbacks may create or move objects: work from handles taken first.
  std::vector<Ref<SceneObject>> roots;
  for (const auto& root : scene->roots) roots.emplace_back(root.get());
  // Skips roots already gone and those a callback moved to another scene, for instance through
  // MarkPersistent. Roots added meanwhile are not in the list and are freed by the reset below.
  for (const Ref<SceneObject>& root : roots)
    if (SceneObject* object = root.Get(); object && &object->GetScene() == scene.get()) engine.TearDown(*object);
  scene.reset();
}

void SceneManager::ProcessPendingLoad() {
  if (!pendingLoad) return;
  const std::string name = std::move(*pendingLoad);
  // Cleared before any callback runs, so a LoadScene made while unloading or building is kept for
  // the next call.
  pendingLoad.reset();
  const Registration* registration = FindRegistration(name);
  if (!registration) return;
  const int buildIndex = registration->buildIndex;
  const SceneBuilder builder = registration->builder;  // the builder may register scenes itself
  Unload(active);
  // Made active before the builder runs, so code called by the builder finds the new scene through
  // ActiveScene.
  active = std::make_unique<Scene>(name, buildIndex);
  if (builder) builder(*active);
  onSceneLoaded.Invoke(*active);
}

void SceneManager::UnloadAll() {
  Unload(active);
  Unload(persistent);
  active = std::make_unique<Scene>("Untitled", -1);
  persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

}  // namespace engine
