#pragma once
#include <string>
#include <vector>

#include "engine/reflect/Asset.h"

namespace engine {

class Scene;
class SceneManager;
class SceneObject;

// A scene loaded from a "scene" file: its name, build index and root objects as templates.
class SceneAsset : public Asset {
 public:
  std::string KindName() const override { return "scene"; }
  const std::string& SceneName() const { return sceneName; }
  int BuildIndex() const { return buildIndex; }
  const std::vector<SceneObject*>& Roots() const { return roots; }

  // Clones every root into scene as one tree (references between roots point at the clones), then activates
  // them in file order, which runs their lifecycle.
  void Instantiate(Scene& scene) const;
  // Registers this scene with the manager under its name and build index. Should the asset be freed (its
  // content loaded again), loading the scene logs an error and gives an empty scene.
  void Register(SceneManager& manager) const;

 private:
  friend class ContentLoader;
  std::string sceneName;
  int buildIndex = -1;
  std::vector<SceneObject*> roots;  // owned by the registry's scene
};

}  // namespace engine
