#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Event.h"

namespace engine {

class SqliteDatabase;

enum class StoreValueType { Int, Float, String };

// Why the player's changes are not reaching the file: it could not be opened (the store runs in memory), or
// writing to it failed (a full disk, a folder made read-only). detail is the system's own reason.
struct StoreSaveProblem {
  enum class Kind { None, CannotOpen, CannotWrite };
  Kind kind = Kind::None;
  std::string detail;
};

// The steps of a flush on their way to the file, for fault injection in tests.
enum class FlushStep { Begin, Write, Commit };

// The persistent key-value store: per key (a case-sensitive string) one 32-bit int, 32-bit float or string.
//
// Writes (Set*, DeleteKey, DeleteAll) are held in memory and visible to reads at once; Flush commits all of
// them in one SQLite transaction (WAL journal, synchronous=FULL), so after a crash the file holds exactly the
// state of some completed flush. Close (and the destructor) flushes: a normal quit loses nothing.
//
// A typed read of a missing key returns the caller's default; of a key holding another type, the default with a
// warning. A file that is not a database, fails PRAGMA quick_check or lacks this store's schema is renamed to
// "<file>.corrupt-<UTC timestamp>" (never overwritten), a warning names it and says why, and the store starts
// empty with a new file. When the file cannot be opened at all (permissions, a lock held elsewhere) the store
// runs in memory for the run and says so in an error.
//
// Writes that belong together (a landing's records and its unlock) go between BeginTransaction and
// EndTransaction (or inside a StoreTransaction): the flushes asked for meanwhile are held back and made once at
// the outermost end, so the file gets all of them in one commit or none of them.
//
// Other services keep their tables in the same file through Database(). Main thread only.
class KeyValueStore {
 public:
  static constexpr const char* DEFAULT_FILE_NAME = "store.db";
  // Marks the file as ours in SQLite's header ("PDWG"), so a foreign database is told apart from a fresh one.
  static constexpr std::int64_t APPLICATION_ID = 0x50445747;
  static constexpr std::int64_t SCHEMA_VERSION = 1;

  // A store kept in memory only, for tools and tests that want no file. Flush has nothing to write.
  KeyValueStore();
  // Opens (or creates) the database file; never fails towards the caller, see above.
  explicit KeyValueStore(const std::filesystem::path& file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(std::string_view key) const;
  std::optional<StoreValueType> TypeOf(std::string_view key) const;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits every write since the last flush in one transaction. False (with an error logged) when it could not;
  // the writes then stay pending for the next flush.
  // Inside a transaction it only notes that a flush is wanted, and returns true.
  bool Flush();
  bool HasPendingChanges() const;
  // Flushes (whatever transaction is open) and closes the file. The values stay readable; later writes can no
  // longer be saved.
  void Close();

  // Raised after a flush committed changes to the file (the browser build then writes the file through to
  // IndexedDB).
  Event<> onFlushed;

  // Transactions nest: an inner pair joins the outer one. EndTransaction returns the result of the flush it
  // makes (true when none was asked for).
  void BeginTransaction();
  bool EndTransaction();
  bool InTransaction() const { return transactionDepth > 0; }

  // Why changes are not reaching the file, while that is so; Kind::None while every flush lands.
  const StoreSaveProblem& SaveProblem() const { return saveProblem; }
  // For a store that wanted a file and could not even try it (no data folder): flushes fail from now on, and
  // FilePath names the file meant (empty when there was none to name).
  void MarkUnsaved(std::filesystem::path intendedFile, std::string detail);

  // Called before each step of every flush reaches the file (one Write per key), so that a test can stop the
  // process at any of them. Empty: no hook.
  void SetFlushHook(std::function<void(FlushStep)> hook) { flushHook = std::move(hook); }

  // True while a database file backs the store.
  bool IsPersistent() const { return database != nullptr; }
  // The file asked for; empty for a memory-only store.
  const std::filesystem::path& FilePath() const { return filePath; }
  // Where a damaged file was moved at open, if one was.
  const std::optional<std::filesystem::path>& MovedAsideFile() const { return movedAsideFile; }
  // The open connection for services that keep their own tables in the same file; null when not persistent.
  SqliteDatabase* Database() { return database.get(); }

 private:
  using Value = std::variant<int, float, std::string>;
  using ValueMap = std::map<std::string, Value, std::less<>>;

  enum class ProbeResult { Fresh, Ours, Damaged, NeedsRecovery, Unavailable };

  void OpenFile();
  ProbeResult Probe(std::string& reason) const;
  ProbeResult RecoverJournal(std::string& reason) const;
  bool OpenReadWrite(bool fresh, std::string& reason);
  bool CreateSchema(std::string& reason);
  void LoadValues();
  bool MoveAside(std::string& error);
  bool FlushNow();
  void Step(FlushStep step) const;
  void Set(std::string_view key, Value value);
  template <typename T>
  const T* Find(std::string_view key, const char* wantedType) const;

  std::filesystem::path filePath;
  std::unique_ptr<SqliteDatabase> database;
  ValueMap values;
  // Key -> value to write, or empty to delete; applied after clearAll.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  bool clearAll = false;
  // Set when the file could not be opened or was closed: flushes then fail.
  bool wantsFile = false;
  bool reportedNoDatabase = false;
  std::optional<std::filesystem::path> movedAsideFile;
  int transactionDepth = 0;
  bool flushWanted = false;
  StoreSaveProblem saveProblem;
  std::function<void(FlushStep)> flushHook;
};

}  // namespace engine
