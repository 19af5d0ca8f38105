/*
 * Reads a content folder's JSON files into memory, has a ContentLoader turn them into assets
 * inside a fresh ContentStore, and puts that store in place when the load succeeds. LoadDirectory
 * gathers the texts and passes them to LoadFiles; lookups, the asset list and scene registration
 * read whichever store is held at the time. Each load and each Clear replaces the whole store, so
 * a plain pointer from an earlier Find must not be kept across them.
 */
#include "engine/reflect/AssetRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/ContentStore.h"
#include "engine/reflect/SceneAsset.h"

namespace engine {
namespace {

// Creation order, newest last. Being a function-local static, the list exists before the first
// registry finishes constructing, so it also outlives a registry with static lifetime.
std::vector<AssetRegistry*>& LiveRegistries() {
  static std::vector<AssetRegistry*> live;
  return live;
}

}  // namespace

AssetRegistry::AssetRegistry() : store(std::make_unique<ContentStore>()) { LiveRegistries().push_back(this); }

AssetRegistry::~AssetRegistry() {
  auto& live = LiveRegistries();
  // Removed by value because registries may be destroyed in any order; when the newest goes, the
  // one created before it is current again.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

AssetRegistry* AssetRegistry::Current() {
  const auto& live = LiveRegistries();
  return live.empty() ? nullptr : live.back();
}

// Links to files are read; links to folders are not followed (one pointing back up the tree would loop), and a
// link that leads nowhere or round in a circle cannot be read: each of those is skipped with a warning naming
// it, so that a folder that seems to vanish from the content is explained.
bool AssetRegistry::FollowLink(const std::filesystem::path& link) {
  std::error_code error;
  // status looks at the link's target, not the link, and reports a failure through error instead
  // of throwing.
  const std::filesystem::file_status target = std::filesystem::status(link, error);
  const std::string name = ContentFile::DisplayName(link);
  if (error) {
    Log::Warning(fmt::format("{}: a link that cannot be followed ({}); skipped", name, error.message()));
    return false;
  }
  if (std::filesystem::is_directory(target)) {
    Log::Warning(
        fmt::format("{}: a link to a folder; content folders are read without following such links, "
                    "so it is skipped",
                    name));
    return false;
  }
  return true;
}

LoadResult AssetRegistry::LoadDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    Clear();
    LoadResult result;
    result.errors.push_back(fmt::format("{}: no such content folder", ContentFile::DisplayName(directory)));
    return result;
  }
  std::vector<ContentFile> files;
  // Failures are gathered instead of ending the walk, so one load names every unreadable file.
  std::vector<std::string> unreadable;
  for (auto it = std::filesystem::recursive_directory_iterator(directory, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_symlink(error) && !FollowLink(it->path())) continue;
    if (!it->is_regular_file(error) || it->path().extension() != ".json") continue;
    ContentFile file;
    file.path = it->path().lexically_relative(directory).generic_string();
    file.display = ContentFile::DisplayName(it->path());
    std::ifstream stream(it->path(), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // A failed open shows here. An empty file passes, since inserting nothing marks text as failed
    // and not stream; the loader then gets an empty text.
    if (!stream) {
      unreadable.push_back(fmt::format("{}: cannot be read", file.display));
      continue;
    }
    file.text = text.str();
    files.push_back(std::move(file));
  }
  if (error) {
    unreadable.push_back(fmt::format("{}: cannot be listed: {}", ContentFile::DisplayName(directory), error.message()));
  }
  // The readable files are loaded even when others failed, so that their errors are reported too;
  // the block below then empties the registry and puts the unreadable files first.
  LoadResult result = LoadFiles(std::move(files));
  if (!unreadable.empty()) {
    Clear();
    result.ok = false;
    result.errors.insert(result.errors.begin(), unreadable.begin(), unreadable.end());
  }
  return result;
}

LoadResult AssetRegistry::LoadFiles(std::vector<ContentFile> files) {
  auto loaded = std::make_unique<ContentStore>();
  LoadResult result;
  {
    // The loader holds a reference to the new store, so its scope ends before the store changes
    // hands.
    ContentLoader loader(*loaded);
    result = loader.Load(std::move(files));
  }
  // Nothing half-loaded: a failed load leaves the registry empty.
  store = result.ok ? std::move(loaded) : std::make_unique<ContentStore>();
  return result;
}

void AssetRegistry::Clear() { store = std::make_unique<ContentStore>(); }

Asset* AssetRegistry::Find(std::string_view path) const {
  const auto found = store->assets.find(ContentLoader::Key(path));
  return found == store->assets.end() ? nullptr : found->second.get();
}

const std::vector<Asset*>& AssetRegistry::Assets() const { return store->order; }

void AssetRegistry::RegisterScenes(SceneManager& manager) const {
  for (SceneAsset* scene : All<SceneAsset>()) scene->Register(manager);
}

void AssetRegistry::ReportMissing(std::string_view path, const Asset* found) {
  if (!found) {
    Log::Error(fmt::format("No asset \"{}\" was loaded", path));
  } else {
    Log::Error(fmt::format("The asset \"{}\" is a {}, not the type asked for", path, found->KindName()));
  }
}

}  // namespace engine
