#include "engine/reflect/SceneAsset.h"

#include "engine/core/SceneManager.h"
#include "engine/reflect/Cloner.h"

namespace engine {

void SceneAsset::Instantiate(Scene& scene) const {
  const std::vector<const SceneObject*> originals(roots.begin(), roots.end());
  Cloner::Clone(originals, scene, nullptr);
}

void SceneAsset::Register(SceneManager& manager) const {
  manager.Register(sceneName, buildIndex, [this](Scene& scene) { Instantiate(scene); });
}

}  // namespace engine
