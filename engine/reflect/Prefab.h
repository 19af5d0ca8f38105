#pragma once
#include <string>

#include "engine/reflect/Asset.h"

namespace engine {

class SceneObject;

// A template object tree loaded from a "prefab" file. Its objects live, inactive, in the registry's own
// scene; Instantiate clones them into a live scene. Treat the template as read-only.
class Prefab : public Asset {
 public:
  std::string KindName() const override { return "prefab"; }
  const SceneObject& Root() const { return *root; }
  // The root object's name, by which templates are told apart.
  const std::string& Name() const;

 private:
  friend class ContentLoader;
  SceneObject* root = nullptr;  // owned by the registry's scene
};

}  // namespace engine
