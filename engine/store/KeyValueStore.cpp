/*
 * Keeps typed values in a map in memory and mirrors them to one SQLite table. Opening runs in
 * stages: a read-only probe classifies the file, a journal recovery or a move aside follows if
 * needed, then a read-write connection is set up and the rows are loaded. After that, reads use
 * only the map, while writes change the map and queue the same change in pending. FlushNow replays
 * the queue in one SQLite transaction and empties it only after the commit, so a failed flush can
 * be repeated. A null database means that nothing can be saved; wantsFile decides whether that
 * counts as a failure.
 */
#include "engine/store/KeyValueStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteTransaction.h"

namespace engine {
namespace {

// Column "kind" of the kv table.
constexpr std::int64_t KIND_INT = 0;
// These numbers are stored in each row by FlushNow and matched by LoadValues, so renumbering them
// would make existing rows load as missing.
constexpr std::int64_t KIND_FLOAT = 1;
constexpr std::int64_t KIND_STRING = 2;

// Long enough to ride out a checkpoint of another connection, short enough not to hang the start.
constexpr const char* BUSY_TIMEOUT_PRAGMA = "PRAGMA busy_timeout = 2000";

const char* TypeName(StoreValueType type) {
  switch (type) {
    case StoreValueType::Int: return "an int";
    case StoreValueType::Float: return "a float";
    case StoreValueType::String: return "a string";
  }
  return "?";
}

// The cast relies on the variant listing int, float and string in the same order as
// StoreValueType: a held float has index 1, which is Float. Reordering either one alone would
// report wrong types.
StoreValueType TypeOfValue(const std::variant<int, float, std::string>& value) {
  return static_cast<StoreValueType>(value.index());
}

// Only these say anything about the file itself; every other failure (locks, permissions, I/O) may pass.
bool IsDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// Infinities are a float's own values; a finite double beyond float range came from someone else's edit.
bool FitsFloat(double value) { return !std::isfinite(value) || std::abs(value) <= std::numeric_limits<float>::max(); }

std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

}  // namespace

// Leaves wantsFile false, which is what lets a flush without a database succeed.
KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : filePath(file), wantsFile(true) { OpenFile(); }

KeyValueStore::~KeyValueStore() { Close(); }

// Leaves the store in one of two states: database set and the values loaded, or database null with
// saveProblem saying why. Both are usable by callers, since reads and writes work on the map
// either way.
void KeyValueStore::OpenFile() {
  std::string reason;
  ProbeResult probe = Probe(reason);
  if (probe == ProbeResult::NeedsRecovery) {
    probe = RecoverJournal(reason);
    // Recovery is tried once. The repaired file is judged afresh, as it may turn out to be damaged
    // or empty; if it still asks for recovery, it is treated as unavailable rather than tried in a
    // loop.
    if (probe == ProbeResult::NeedsRecovery) probe = Probe(reason);
    if (probe == ProbeResult::NeedsRecovery) probe = ProbeResult::Unavailable;
  }
  if (probe == ProbeResult::Damaged) {
    std::string moveError;
    if (!MoveAside(moveError)) {
      Log::Error(fmt::format(
          "The saved data in \"{}\" is damaged ({}) and could not be moved aside ({}); progress is kept in memory "
          "only this run",
          filePath.string(), reason, moveError));
      saveProblem = {StoreSaveProblem::Kind::CannotOpen, fmt::format("{}; {}", reason, moveError)};
      // Returning with no connection keeps the store from writing a new database over what could
      // not be moved.
      return;
    }
    Log::Warning(
        fmt::format("The saved data in \"{}\" was damaged ({}); moved it aside as \"{}\" and starting "
                    "from defaults",
                    filePath.string(), reason, movedAsideFile->string()));
    // The path is free now, so opening continues as on a first start and creates the schema.
    probe = ProbeResult::Fresh;
  }
  if (probe == ProbeResult::Unavailable || !OpenReadWrite(probe == ProbeResult::Fresh, reason)) {
    // OpenReadWrite can fail after it has set database, for example when WAL is refused. Dropping
    // the connection makes IsPersistent false and keeps later flushes off a half-configured file.
    database.reset();
    Log::Error(fmt::format("Cannot open the store \"{}\": {}; progress is kept in memory only this run",
                           filePath.string(), reason));
    saveProblem = {StoreSaveProblem::Kind::CannotOpen, reason};
    return;
  }
  LoadValues();
}

// Judges the file through a read-only connection: a read-write one would checkpoint a stale journal into a
// damaged file, or delete it, when it closes, and what is moved aside must be the file as it was found.
KeyValueStore::ProbeResult KeyValueStore::Probe(std::string& reason) const {
  std::error_code missing;
  // Only a definite absence counts as fresh. If the check itself fails, the open below is tried,
  // and its error supplies the reason.
  if (!std::filesystem::exists(filePath, missing) && !missing) return ProbeResult::Fresh;

  SqliteDatabase::OpenError openError;
  const std::unique_ptr<SqliteDatabase> probe =
      SqliteDatabase::Open(filePath, &openError, SqliteDatabase::Mode::ReadOnly);
  if (!probe) {
    reason = openError.message;
    return IsDamage(openError.code) ? ProbeResult::Damaged : ProbeResult::Unavailable;
  }
  // Reads the connection's latest error, so it must be called before anything else runs on that
  // connection.
  const auto failed = [&](std::string_view what) {
    reason = fmt::format("{}: {}", what, probe->ErrorMessage());
    if (IsDamage(probe->ErrorCode())) return ProbeResult::Damaged;
    // A hot journal left by a process killed mid-write: only a read-write connection may roll it back.
    if (probe->ErrorCode() == SQLITE_READONLY) return ProbeResult::NeedsRecovery;
    return ProbeResult::Unavailable;
  };
  if (probe->Execute(BUSY_TIMEOUT_PRAGMA) != SQLITE_OK) return failed("setting the busy timeout");

  // The first read of the file: a foreign file fails here with "file is not a database".
  {
    SqliteStatement check = probe->Prepare("PRAGMA quick_check");
    if (!check.IsValid() || check.Step() != SQLITE_ROW) return failed("quick check");
    const std::string verdict = check.ColumnText(0);
    // quick_check reports problems as ordinary rows, not as an error code, so a successful step
    // proves nothing until its text is compared with "ok".
    if (verdict != "ok") {
      reason = fmt::format("quick check failed: {}", verdict);
      return ProbeResult::Damaged;
    }
  }

  const std::optional<std::int64_t> applicationId = probe->QueryInt("PRAGMA application_id");
  const std::optional<std::int64_t> version = probe->QueryInt("PRAGMA user_version");
  const std::optional<std::int64_t> objects = probe->QueryInt("SELECT count(*) FROM sqlite_master");
  if (!applicationId || !version || !objects) return failed("reading the header");

  // An empty SQLite file (a first start cut short before the schema committed) is as good as none.
  if (*applicationId == 0 && *version == 0 && *objects == 0) return ProbeResult::Fresh;
  // Has to come after the test for an empty file, whose application id is also 0 and would be
  // taken for a foreign one here.
  if (*applicationId != APPLICATION_ID) {
    reason = fmt::format("not a store of this game: a foreign SQLite database (application id {})", *applicationId);
    return ProbeResult::Damaged;
  }
  if (*version != SCHEMA_VERSION) {
    reason = fmt::format("unknown schema version {}", *version);
    return ProbeResult::Damaged;
  }
  // Preparing is enough: SQLite resolves the table and column names at that point, so a missing kv
  // table or column fails without a row being read.
  if (!probe->Prepare("SELECT key, kind, value FROM kv LIMIT 0").IsValid()) {
    reason = fmt::format("wrong schema: {}", probe->ErrorMessage());
    return ProbeResult::Damaged;
  }
  return ProbeResult::Ours;
}

// SQLite's own crash recovery: the first read through a read-write connection rolls a hot journal back, which
// puts the file back as it was at its last commit. Nothing else is written. Returns NeedsRecovery when the
// file is to be probed again.
KeyValueStore::ProbeResult KeyValueStore::RecoverJournal(std::string& reason) const {
  SqliteDatabase::OpenError openError;
  const std::unique_ptr<SqliteDatabase> recovery = SqliteDatabase::Open(filePath, &openError);
  if (!recovery) {
    reason = openError.message;
    return IsDamage(openError.code) ? ProbeResult::Damaged : ProbeResult::Unavailable;
  }
  // Opening alone does not read the file. The count is there to force the first read, which
  // triggers the rollback; its value is not used.
  if (recovery->Execute(BUSY_TIMEOUT_PRAGMA) != SQLITE_OK ||
      !recovery->QueryInt("SELECT count(*) FROM sqlite_master")) {
    reason = fmt::format("recovering the journal: {}", recovery->ErrorMessage());
    return IsDamage(recovery->ErrorCode()) ? ProbeResult::Damaged : ProbeResult::Unavailable;
  }
  return ProbeResult::NeedsRecovery;
}

// Failures from here on are never taken for damage: the probe found the file sound a moment ago.
bool KeyValueStore::OpenReadWrite(bool fresh, std::string& reason) {
  SqliteDatabase::OpenError openError;
  database = SqliteDatabase::Open(filePath, &openError);
  if (!database) {
    reason = openError.message;
    return false;
  }
  if (database->Execute(BUSY_TIMEOUT_PRAGMA) != SQLITE_OK) {
    reason = fmt::format("setting the busy timeout: {}", database->ErrorMessage());
    return false;
  }
  // Runs before the journal check below, which covers new and existing files alike.
  if (fresh && !CreateSchema(reason)) return false;

  // WAL: a flush appends its pages and one commit frame, so a kill mid-flush leaves the last commit intact.
  SqliteStatement journal = database->Prepare("PRAGMA journal_mode = WAL");
  if (!journal.IsValid() || journal.Step() != SQLITE_ROW) {
    reason = fmt::format("switching to the WAL journal: {}", database->ErrorMessage());
    return false;
  }
  if (journal.ColumnText(0) != "wal") {
    reason = fmt::format("the WAL journal is unavailable (journal mode {})", journal.ColumnText(0));
    return false;
  }
  // FULL: each commit is synced to disk before Flush returns, so a flush that returned survives a power cut.
  if (database->Execute("PRAGMA synchronous = FULL") != SQLITE_OK) {
    reason = fmt::format("setting synchronous mode: {}", database->ErrorMessage());
    return false;
  }
  return true;
}

bool KeyValueStore::CreateSchema(std::string& reason) {
  // Must precede the transaction, because SQLite cannot switch to WAL inside one. The mode
  // actually obtained is checked afterwards in OpenReadWrite.
  if (database->Execute("PRAGMA journal_mode = WAL") != SQLITE_OK) {
    reason = fmt::format("switching to the WAL journal: {}", database->ErrorMessage());
    return false;
  }
  SqliteTransaction transaction(*database);
  // The header pragmas are part of the transaction: a file is either empty or fully ours.
  const bool created = transaction.IsActive() &&
                       database->Execute(
                           "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                           "WITHOUT ROWID") == SQLITE_OK &&
                       database->Execute(fmt::format("PRAGMA application_id = {}", APPLICATION_ID)) == SQLITE_OK &&
                       database->Execute(fmt::format("PRAGMA user_version = {}", SCHEMA_VERSION)) == SQLITE_OK &&
                       transaction.Commit();
  if (!created) reason = fmt::format("creating the schema: {}", database->ErrorMessage());
  return created;
}

void KeyValueStore::LoadValues() {
  SqliteStatement rows = database->Prepare("SELECT key, kind, value FROM kv");
  // Starts as an error so that a statement that failed to prepare, and never enters the loop, is
  // still reported below.
  int step = SQLITE_ERROR;
  while (rows.IsValid() && (step = rows.Step()) == SQLITE_ROW) {
    std::string key = rows.ColumnText(0);
    const std::int64_t kind = rows.ColumnInt64(1);
    const int storage = rows.ColumnType(2);
    // The kind and SQLite's own storage type must agree, and the number must fit an int: a stored
    // 2147483648 is skipped with a warning, not wrapped to a negative value.
    if (kind == KIND_INT && storage == SQLITE_INTEGER && rows.ColumnInt64(2) >= std::numeric_limits<int>::min() &&
        rows.ColumnInt64(2) <= std::numeric_limits<int>::max()) {
      values.insert_or_assign(std::move(key), static_cast<int>(rows.ColumnInt64(2)));
    } else if (kind == KIND_FLOAT && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) &&
               FitsFloat(rows.ColumnDouble(2))) {
      // Integer storage is accepted too, so a float row whose value is the integer 3 loads as 3.0.
      values.insert_or_assign(std::move(key), static_cast<float>(rows.ColumnDouble(2)));
    } else if (kind == KIND_FLOAT && storage == SQLITE_NULL) {
      // SQLite stores a NaN as NULL.
      values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
    } else if (kind == KIND_STRING && storage == SQLITE_TEXT) {
      values.insert_or_assign(std::move(key), rows.ColumnText(2));
    } else {
      // Only the map goes without the key. The row stays in the file until a flush overwrites or
      // deletes it.
      Log::Warning(fmt::format("Store key \"{}\" holds an unreadable value (kind {}); it reads as missing", key, kind));
    }
  }
  // Rows read before the error stay in the map, and the store remains open with that partial
  // content.
  if (step != SQLITE_DONE) {
    Log::Error(fmt::format("Reading the store \"{}\" stopped early: {}", filePath.string(), database->ErrorMessage()));
  }
}

bool KeyValueStore::MoveAside(std::string& error) {
  const std::string stem = filePath.string() + ".corrupt-" + UtcTimestamp();
  std::filesystem::path target = stem;
  std::error_code code;
  // The first candidate has no number and later ones end in -2, -3 and so on. A leftover "-wal"
  // also rules a name out, since the journal moved below would otherwise replace it.
  for (int attempt = 2;
       std::filesystem::exists(target, code) || std::filesystem::exists(target.string() + "-wal", code); ++attempt) {
    target = fmt::format("{}-{}", stem, attempt);
  }
  std::filesystem::rename(filePath, target, code);
  if (code) {
    error = code.message();
    return false;
  }
  // The journal files belong to the damaged file: left behind, SQLite would replay them into the new one.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::filesystem::path sidecar = filePath.string() + suffix;
    if (std::filesystem::exists(sidecar, code)) {
      // The suffix goes after the complete new name, because SQLite looks for a journal at the
      // database's name plus "-wal". The moved database thus keeps its journal.
      std::filesystem::rename(sidecar, target.string() + suffix, code);
      if (code) {
        error = fmt::format("moving {}: {}", sidecar.string(), code.message());
        return false;
      }
    }
  }
  // Set only once the database and its journal files have all been moved, so OpenFile can
  // dereference it after a success.
  movedAsideFile = target;
  return true;
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values.size());
  for (const auto& [key, value] : values) keys.push_back(key);
  return keys;
}

// The copy starts from the default constructor, so it has no file and its flushes succeed without
// saving. It takes the current values, unflushed ones included, but not the pending queue; later
// changes to either store do not affect the other.
std::shared_ptr<KeyValueStore> KeyValueStore::MemoryCopy() const {
  auto copy = std::make_shared<KeyValueStore>();
  copy->values = values;
  return copy;
}

bool KeyValueStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

std::optional<StoreValueType> KeyValueStore::TypeOf(std::string_view key) const {
  const auto found = values.find(key);
  if (found == values.end()) return std::nullopt;
  return TypeOfValue(found->second);
}

// Returns null both for a missing key and for another type, and warns only about the latter. Types
// are not converted: after SetInt, GetFloat gives the default. The pointer refers into values and
// lasts only until that entry is changed or erased, so the getters copy from it at once.
template <typename T>
const T* KeyValueStore::Find(std::string_view key, const char* wantedType) const {
  const auto found = values.find(key);
  if (found == values.end()) return nullptr;
  const T* value = std::get_if<T>(&found->second);
  if (!value) {
    Log::Warning(fmt::format("Store key \"{}\" holds {}, not {}; using the default", key,
                             TypeName(TypeOfValue(found->second)), wantedType));
  }
  return value;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key, TypeName(StoreValueType::Int));
  return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key, TypeName(StoreValueType::Float));
  return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key, TypeName(StoreValueType::String));
  return value ? *value : std::string(defaultValue);
}

// Both maps must change together, or reads and the file would drift apart. Pending keeps one entry
// per key: setting a key to 1 and then to 2 before a flush writes a single row holding 2.
void KeyValueStore::Set(std::string_view key, Value value) {
  values.insert_or_assign(std::string(key), value);
  pending.insert_or_assign(std::string(key), std::move(value));
}

void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void KeyValueStore::DeleteKey(std::string_view key) {
  values.erase(std::string(key));
  // After DeleteAll the key is gone from the file anyway.
  if (clearAll) {
    // Drops a write queued since DeleteAll; left in place, it would put the key back after the
    // table is cleared.
    pending.erase(std::string(key));
  } else {
    // The empty entry replaces any queued write for the key and makes FlushNow delete the row. It
    // is queued even when the key was not in the map, as the file may hold an unreadable row for
    // it.
    pending.insert_or_assign(std::string(key), std::nullopt);
  }
}

// Earlier queued changes can be dropped because the flush empties the table first. Writes made
// after this call queue up as usual and are applied to the emptied table.
void KeyValueStore::DeleteAll() {
  values.clear();
  pending.clear();
  clearAll = true;
}

bool KeyValueStore::HasPendingChanges() const { return clearAll || !pending.empty(); }

bool KeyValueStore::Flush() {
  if (transactionDepth > 0) {
    // True here means only that the request was noted; the actual result comes from the outermost
    // EndTransaction.
    flushWanted = true;
    return true;
  }
  return FlushNow();
}

void KeyValueStore::BeginTransaction() { ++transactionDepth; }

bool KeyValueStore::EndTransaction() {
  if (transactionDepth == 0) {
    Log::Error(fmt::format("The store \"{}\": a transaction ended that was never begun", filePath.string()));
    return false;
  }
  // With two Begins and a Flush between them, the first End lowers the depth to 1 and returns
  // true, and the second reaches 0 and flushes. Without a Flush request, the changes simply stay
  // pending.
  if (--transactionDepth > 0 || !flushWanted) return true;
  // Cleared before the attempt, so a failure does not make a later transaction flush unasked. The
  // changes themselves remain in pending.
  flushWanted = false;
  return FlushNow();
}

// Setting wantsFile while database is null is what turns later flushes into failures instead of
// the silent success of a memory-only store.
void KeyValueStore::MarkUnsaved(std::filesystem::path intendedFile, std::string detail) {
  filePath = std::move(intendedFile);
  wantsFile = true;
  saveProblem = {StoreSaveProblem::Kind::CannotOpen, std::move(detail)};
}

// The check is needed because calling an empty std::function throws.
void KeyValueStore::Step(FlushStep step) const {
  if (flushHook) flushHook(step);
}

bool KeyValueStore::FlushNow() {
  // With nothing to write there is no commit, and onFlushed is not raised.
  if (!HasPendingChanges()) return true;
  if (!database) {
    if (!wantsFile) {
      // A memory-only store has nowhere to write, so the queue is emptied to keep it from growing
      // and to make HasPendingChanges false.
      pending.clear();
      clearAll = false;
      return true;
    }
    // The error is logged once per store, although each further flush with changes still returns
    // false.
    if (!reportedNoDatabase) {
      Log::Error(fmt::format("The store \"{}\" is not open; changes are kept in memory only", filePath.string()));
      reportedNoDatabase = true;
    }
    return false;
  }

  // Leaves pending and clearAll untouched, so the next flush repeats the whole batch. Its message
  // is read before the transaction object is destroyed on return, while the connection still holds
  // the error of the step that failed.
  const auto fail = [this](std::string_view what) {
    Log::Error(fmt::format("Flushing the store \"{}\" failed ({}: {}); the changes stay pending", filePath.string(),
                           what, database->ErrorMessage()));
    saveProblem = {StoreSaveProblem::Kind::CannotWrite, database->ErrorMessage()};
    return false;
  };
  Step(FlushStep::Begin);
  SqliteTransaction transaction(*database);
  if (!transaction.IsActive()) return fail("begin");
  // Must run before the queued changes: done afterwards, it would also delete the rows written
  // since DeleteAll.
  if (clearAll && database->Execute("DELETE FROM kv") != SQLITE_OK) return fail("delete all");

  SqliteStatement upsert = database->Prepare("INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)");
  SqliteStatement erase = database->Prepare("DELETE FROM kv WHERE key = ?1");
  if (!upsert.IsValid() || !erase.IsValid()) return fail("prepare");
  for (const auto& [key, change] : pending) {
    SqliteStatement& statement = change ? upsert : erase;
    // Both statements are reused for many keys, and SQLite refuses new bindings on a statement
    // that has been stepped until it is reset.
    statement.Reset();
    statement.BindText(1, key);
    if (change) {
      if (const int* number = std::get_if<int>(&*change)) {
        statement.BindInt64(2, KIND_INT);
        statement.BindInt64(3, *number);
      } else if (const float* real = std::get_if<float>(&*change)) {
        statement.BindInt64(2, KIND_FLOAT);
        // SQLite turns a NaN into NULL here. The value column permits NULL, and LoadValues reads
        // it back as NaN because of the kind.
        statement.BindDouble(3, *real);
      } else {
        statement.BindInt64(2, KIND_STRING);
        statement.BindText(3, std::get<std::string>(*change));
      }
    }
    Step(FlushStep::Write);
    // Neither statement returns rows, so success is SQLITE_DONE. Deleting a key that is not in the
    // table also ends this way.
    if (statement.Step() != SQLITE_DONE) return fail("write");
  }
  Step(FlushStep::Commit);
  if (!transaction.Commit()) return fail("commit");
  // The queue is given up only now that the commit has succeeded. A successful flush also clears
  // an earlier save problem.
  pending.clear();
  clearAll = false;
  saveProblem = {};
  // Raised last, so that handlers find the queue empty and the problem cleared. Anything they
  // write waits for another flush.
  onFlushed.Invoke();
  return true;
}

void KeyValueStore::Close() {
  // Makes a second call harmless, such as the destructor's after an explicit Close.
  if (!database) return;
  // Calls FlushNow directly, since Flush inside an open transaction would only note the request
  // and the changes would be lost with the connection.
  if (!FlushNow()) {
    Log::Error(fmt::format("Closing the store \"{}\" with unsaved changes", filePath.string()));
  }
  // The connection goes even if the flush failed. For a store opened on a file, wantsFile stays
  // true, so later flushes with changes report failure.
  database.reset();
}

}  // namespace engine
