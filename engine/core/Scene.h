#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// One loaded scene: it owns its root objects (which own their children).
class Scene {
 public:
  Scene(std::string name, int buildIndex);
  // Frees what is left without callbacks: the engine tears scenes down with callbacks before this runs.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name; }
  int BuildIndex() const { return buildIndex; }

  // A new object, active by default, as a root or as the last child of parent (then in parent's scene).
  SceneObject& CreateObject(std::string objectName, SceneObject* parent = nullptr, bool active = true);

  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots; }
  // Every object, depth first in sibling order.
  size_t ObjectCount() const;

  // An active object by name, or by a path of names from a root ("Root/Child").
  SceneObject* Find(std::string_view pathOrName) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots)
      if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& root : roots) {
      std::vector<T*> below = root->GetComponentsInChildren<T>(includeInactive);
      found.insert(found.end(), below.begin(), below.end());
    }
    return found;
  }

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Transform;
  friend class Engine;

  void AdoptRoot(std::unique_ptr<SceneObject> object, int index = -1);

  std::string name;
  int buildIndex;
  std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace engine
