#pragma once
#include <string_view>

namespace engine {

class Asset;
class ReadContext;
class SceneObject;

// Finds what references name while a file is read: objects by their path inside the file, assets by their
// path inside the content folder. Each lookup either returns the target or fails through the context.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  virtual SceneObject& FindObject(std::string_view path, ReadContext& context) = 0;
  virtual Asset& FindAsset(std::string_view path, ReadContext& context) = 0;
};

}  // namespace engine
