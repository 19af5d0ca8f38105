#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class Engine;

// Scenes registered by name and build index; one active scene plus the persistent root that holds objects
// kept across loads. Loading replaces the active scene at the end of the frame.
class SceneManager {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Registers (or replaces) how a scene is built. Build indices are unique.
  void Register(std::string name, int buildIndex, SceneBuilder builder);
  bool IsRegistered(std::string_view name) const;

  // Asks for the scene to replace the active one at the end of this frame. An unknown scene is an error in
  // the log and changes nothing; returns whether the load was accepted.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  bool IsLoadPending() const { return pendingLoad.has_value(); }

  Scene& ActiveScene() { return *active; }
  const Scene& ActiveScene() const { return *active; }
  Scene& PersistentScene() { return *persistent; }

  // Moves the object's root into the persistent scene so it survives loads.
  void MarkPersistent(SceneObject& object);

  // Active scene first, then the persistent one.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if (T* found = active->FindObjectOfType<T>(includeInactive)) return found;
    return persistent->FindObjectOfType<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found = active->FindObjectsOfType<T>(includeInactive);
    std::vector<T*> kept = persistent->FindObjectsOfType<T>(includeInactive);
    found.insert(found.end(), kept.begin(), kept.end());
    return found;
  }

  // Raised after a scene was built and made active.
  Event<Scene&> onSceneLoaded;
  // Raised just before a scene's objects are torn down.
  Event<Scene&> onSceneUnloading;

  // The frame loop calls this at the end of the frame.
  void ProcessPendingLoad();
  // Tears down every scene (engine shutdown).
  void UnloadAll();

 private:
  struct Registration {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  const Registration* FindRegistration(std::string_view name) const;
  void Unload(std::unique_ptr<Scene>& scene);

  Engine& engine;
  std::vector<Registration> registrations;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  std::optional<std::string> pendingLoad;
};

}  // namespace engine
