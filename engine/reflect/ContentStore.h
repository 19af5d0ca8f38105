#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/reflect/Asset.h"

namespace engine {

// Everything one successful load produced: the assets by path, and the scene that holds the templates of
// prefabs and scenes (under one inactive container, so no template ever runs a callback).
struct ContentStore {
  ContentStore();
  ~ContentStore();
  ContentStore(const ContentStore&) = delete;
  ContentStore& operator=(const ContentStore&) = delete;

  std::unique_ptr<Scene> templates;
  SceneObject* container = nullptr;
  std::map<std::string, std::unique_ptr<Asset>> assets;  // by lower-case path: lookups ignore case
  std::vector<Asset*> order;                             // in file order
};

}  // namespace engine
