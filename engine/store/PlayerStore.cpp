/*
 * Keeps one process-wide pointer to a KeyValueStore and forwards the static calls to the store
 * behind it. Both Open overloads and Use close the current store before they install another, so
 * one store at a time is current. Reads and writes go through Current, which installs a
 * memory-only store when the pointer is empty. Nothing here locks.
 */
#include "engine/store/PlayerStore.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/DataDirectory.h"

namespace engine {
namespace {

// A function-local static is built on the first call, so other static initialisers can already
// reach the pointer. Returning a reference lets callers replace or reset the pointer itself.
std::shared_ptr<KeyValueStore>& CurrentStore() {
  static std::shared_ptr<KeyValueStore> store;
  return store;
}

}  // namespace

KeyValueStore& PlayerStore::Open() {
  // The old store is closed before the new one is built, so reopening the same file does not
  // overlap with it. References handed out earlier may dangle from here on.
  Close();
  std::string problem;
  const std::optional<std::filesystem::path> directory = DataDirectory::Ensure(&problem);
  if (directory) {
    CurrentStore() = std::make_shared<KeyValueStore>(*directory / KeyValueStore::DEFAULT_FILE_NAME);
  } else {
    // The player is to be told that nothing is saved: a plain memory store would report every flush as done.
    CurrentStore() = std::make_shared<KeyValueStore>();
    // The path the store would have had goes along with the problem text, or an empty path when
    // Resolve gives none either.
    const std::optional<std::filesystem::path> meant = DataDirectory::Resolve();
    CurrentStore()->MarkUnsaved(meant ? *meant / KeyValueStore::DEFAULT_FILE_NAME : std::filesystem::path(),
                                std::move(problem));
  }
  return *CurrentStore();
}

KeyValueStore& PlayerStore::Open(const std::filesystem::path& directory, std::string_view fileName) {
  Close();
  std::error_code error;
  // This overload reports through error instead of throwing, and a folder that already exists is
  // no error. After a failure the store is still created on that path.
  std::filesystem::create_directories(directory, error);
  if (error) {
    Log::Error(fmt::format("Cannot create the store folder \"{}\": {}", directory.string(), error.message()));
  }
  CurrentStore() = std::make_shared<KeyValueStore>(directory / fileName);
  return *CurrentStore();
}

// Null is accepted and leaves no current store, so the next access falls back to memory.
void PlayerStore::Use(std::shared_ptr<KeyValueStore> store) {
  Close();
  CurrentStore() = std::move(store);
}

void PlayerStore::Close() {
  std::shared_ptr<KeyValueStore>& store = CurrentStore();
  if (!store) return;
  // Services may still hold the store; closing here is what makes the quit flush happen now.
  store->Close();
  store.reset();
}

// Turns true as well once Current has installed its fallback, so it does not prove that a file is
// behind the store.
bool PlayerStore::IsOpen() { return CurrentStore() != nullptr; }

KeyValueStore& PlayerStore::Current() {
  std::shared_ptr<KeyValueStore>& store = CurrentStore();
  if (!store) {
    Log::Warning("The player store is used before it was opened; using a memory-only store");
    // Installing the fallback keeps the warning to one until the next Close. Values written to it
    // are not carried over by a later Open.
    store = std::make_shared<KeyValueStore>();
  }
  return *store;
}

std::shared_ptr<KeyValueStore> PlayerStore::Shared() {
  // Called for its side effect: it makes sure the pointer returned next is not null.
  Current();
  return CurrentStore();
}

bool PlayerStore::HasKey(std::string_view key) { return Current().HasKey(key); }
int PlayerStore::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
float PlayerStore::GetFloat(std::string_view key, float defaultValue) { return Current().GetFloat(key, defaultValue); }
std::string PlayerStore::GetString(std::string_view key, std::string_view defaultValue) {
  return Current().GetString(key, defaultValue);
}
void PlayerStore::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
void PlayerStore::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
void PlayerStore::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
void PlayerStore::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void PlayerStore::DeleteAll() { Current().DeleteAll(); }
bool PlayerStore::Flush() { return Current().Flush(); }

}  // namespace engine
