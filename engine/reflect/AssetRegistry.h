#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Asset.h"
#include "engine/reflect/ContentFile.h"

namespace engine {

class SceneManager;
struct ContentStore;

// Owns every loaded asset for the run, by path inside the content folder ("prefabs/Tutorial/StepPedal";
// lookups ignore case). Loading is all or nothing: when any file is bad, nothing stays loaded and the result
// holds one message per bad file. While it lives, the most recently created registry is Current(), so game
// code can load resources by path at run time.
class AssetRegistry {
 public:
  AssetRegistry();
  ~AssetRegistry();
  AssetRegistry(const AssetRegistry&) = delete;
  AssetRegistry& operator=(const AssetRegistry&) = delete;

  static AssetRegistry* Current();

  // Every *.json file below directory (other files are left for their own loaders). Replaces what was loaded.
  // Links to files are read; links to folders and broken or looping links are skipped with a warning.
  LoadResult LoadDirectory(const std::filesystem::path& directory);
  LoadResult LoadFiles(std::vector<ContentFile> files);
  void Clear();

  // Null when absent (or, typed, when of another type).
  Asset* Find(std::string_view path) const;
  template <class T>
  T* Find(std::string_view path) const {
    return dynamic_cast<T*>(Find(path));
  }
  // As Find, with an error in the log when the asset is missing or of another type.
  template <class T>
  T* Load(std::string_view path) const {
    Asset* asset = Find(path);
    T* typed = dynamic_cast<T*>(asset);
    if (!typed) ReportMissing(path, asset);
    return typed;
  }
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> found;
    for (Asset* asset : Assets())
      if (T* typed = dynamic_cast<T*>(asset)) found.push_back(typed);
    return found;
  }
  // In file order.
  const std::vector<Asset*>& Assets() const;
  size_t Count() const { return Assets().size(); }

  // Registers every loaded scene with the manager under its name and build index.
  void RegisterScenes(SceneManager& manager) const;

 private:
  static void ReportMissing(std::string_view path, const Asset* found);
  static bool FollowLink(const std::filesystem::path& link);
  std::unique_ptr<ContentStore> store;
};

}  // namespace engine
