#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/ContentFile.h"

namespace engine {

class Asset;
class ContentError;
class Prefab;
class ReadContext;
class TypeInfo;
struct ContentStore;

// Turns a set of content files into assets in a store, in phases, so that any file may refer to any other:
// 1. parse every file and create an empty asset for it (references to assets can then resolve);
// 2. read the fields of every data asset;
// 3. build every prefab (a prefab nested in another is built first, on demand; a loop is an error);
// 4. build every scene;
// 5. run every data asset's OnLoaded.
// Each file fails on its first problem with one message; a file that fails only because another did is not
// reported again.
class ContentLoader {
 public:
  explicit ContentLoader(ContentStore& store);
  ~ContentLoader();

  LoadResult Load(std::vector<ContentFile> files);

  // For the readers of one file.
  Asset& FindAsset(std::string_view path, ReadContext& context);
  const Prefab& RequirePrefab(std::string_view path, ReadContext& context);

  // "prefabs/Bicycle.json" → "prefabs/Bicycle"; lookups compare lower-case.
  static std::string AssetPath(std::string_view filePath);
  static std::string Key(std::string_view assetPath);

 private:
  enum class Kind { DataAsset, Prefab, Scene };
  enum class State { Pending, Building, Done, Failed };
  // NOLINTNEXTLINE(bugprone-exception-escape): its moves are its members', none of which throws (asserted below)
  struct Entry {
    ContentFile file;
    nlohmann::json json;
    const nlohmann::json* body = nullptr;
    Kind kind = Kind::DataAsset;
    const TypeInfo* type = nullptr;
    Asset* asset = nullptr;
    State state = State::Pending;
    double seconds = 0.0;
  };
  static_assert(std::is_nothrow_move_constructible_v<Entry> && std::is_nothrow_move_assignable_v<Entry>);
  struct Timing {
    Entry* entry;
    std::chrono::steady_clock::time_point start;
    double nested;
  };

  void Parse(Entry& entry);
  void ReadDataFields(Entry& entry);
  void BuildPrefab(Entry& entry);
  void BuildScene(Entry& entry);
  void FinishDataAsset(Entry& entry);
  void Fail(Entry& entry, const ContentError& error);
  template <class Work>
  void Timed(Entry& entry, Work&& work);
  std::string BuildChain(const Entry& last) const;

  ContentStore& store;
  std::vector<Entry> entries;
  std::unordered_map<std::string, size_t> byKey;
  std::vector<size_t> buildStack;
  std::vector<Timing> timers;
  std::vector<std::string> errors;
  std::unordered_map<std::string, std::string> sceneNames;
  std::unordered_map<int, std::string> sceneIndices;
};

}  // namespace engine
