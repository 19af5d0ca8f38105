#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace engine {

// The player's store, reached statically the way the game reaches its preferences:
//   PlayerStore::Open();                       at start: the store in the data directory becomes current
//   PlayerStore::SetInt("KEY", 3); PlayerStore::Flush();
//   PlayerStore::Close();                      at quit: flushes and closes
// Reads and writes go to the current store (see KeyValueStore for the rules). Used before any Open, they go to
// a memory-only store, with one warning, so nothing the game does at start-up can crash on a missing store.
// Services that keep tables beside the values share the store through Shared(). Main thread only.
class PlayerStore {
 public:
  // Opens DataDirectory::Ensure()/KeyValueStore::DEFAULT_FILE_NAME, closing the current store first. Without a
  // usable data directory the store runs in memory (the error is logged).
  static KeyValueStore& Open();
  // Opens directory/fileName instead (tests and tools), creating the folder if needed.
  static KeyValueStore& Open(const std::filesystem::path& directory,
                             std::string_view fileName = KeyValueStore::DEFAULT_FILE_NAME);
  // Makes an existing store current (a test's memory-only store, say), closing the previous one.
  static void Use(std::shared_ptr<KeyValueStore> store);
  // Flushes and closes the current store and forgets it.
  static void Close();
  static bool IsOpen();

  static KeyValueStore& Current();
  static std::shared_ptr<KeyValueStore> Shared();

  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Flush();
};

}  // namespace engine
