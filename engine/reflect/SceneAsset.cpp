#include "engine/reflect/SceneAsset.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Cloner.h"

namespace engine {

void SceneAsset::Instantiate(Scene& scene) const {
  const std::vector<const SceneObject*> originals(roots.begin(), roots.end());
  Cloner::Clone(originals, scene, nullptr);
}

void SceneAsset::Register(SceneManager& manager) const {
  // A weak handle: content loaded again frees this asset, and the scene must then say so rather than crash.
  const Ref<const SceneAsset> self(this);
  manager.Register(sceneName, buildIndex, [self, name = sceneName](Scene& scene) {
    if (const SceneAsset* asset = self.Get()) {
      asset->Instantiate(scene);
    } else {
      Log::Error("The scene \"" + name + "\" was unloaded with its content; it loads empty");
    }
  });
}

}  // namespace engine
