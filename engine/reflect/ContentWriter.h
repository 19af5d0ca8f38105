#pragma once
#include <string>
#include <vector>

namespace engine {

class DataAsset;
class SceneObject;

// Saves objects and data assets back to the content formats the loader reads, through the same field
// declarations. Nested prefab instances are saved as plain objects (the copy, not the link to its prefab).
class ContentWriter {
 public:
  struct Output {
    std::string text;                   // the file's JSON
    std::vector<std::string> problems;  // what could not be written as it is (e.g. references leaving the tree)
  };

  // A prefab file of root and everything below it.
  static Output SavePrefab(const SceneObject& root);
  // A data asset file ({"asset": type, "fields": ...}).
  static Output SaveDataAsset(const DataAsset& asset);
};

}  // namespace engine
