#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

// Something loaded from one content file and owned by the asset registry: a data asset, a prefab or a scene.
// References to assets are Ref<T> like references to scene objects, and read null once the registry is gone.
class Asset : public Object {
 public:
  // The file's path inside the content folder without ".json", as references name it: "prefabs/Bicycle".
  const std::string& Path() const { return path; }
  // "SO_LevelData", "prefab", "scene": for messages.
  virtual std::string KindName() const = 0;

 private:
  friend class ContentLoader;
  std::string path;
};

}  // namespace engine
