/*
 * Wraps an SQLite connection: Open yields an owned handle, Prepare compiles SQL into a
 * SqliteStatement, and QueryInt chains Prepare, Step and a column read. Failures come back as
 * codes, null or empty values. The error getters read the connection's latest state, so ask them
 * before making another call on it.
 */
#include "engine/store/SqliteDatabase.h"

#include <sqlite3.h>

namespace engine {

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file, OpenError* error, Mode mode) {
  sqlite3* handle = nullptr;
  const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const int result = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
  if (result != SQLITE_OK) {
    if (error) {
      // The low byte is the primary code: SQLITE_CANTOPEN_ISDIR, 526, becomes 526 & 0xff = 14,
      // SQLITE_CANTOPEN.
      error->code = result & 0xff;
      // Copied before the close below, since the text belongs to the connection. The handle is
      // null when SQLite could not allocate one.
      error->message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
    }
    // SQLite hands out a handle even when opening fails; it still has to be closed.
    sqlite3_close_v2(handle);
    return nullptr;
  }
  sqlite3_extended_result_codes(handle, 0);
  return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(handle, file));
}

SqliteDatabase::SqliteDatabase(sqlite3* handle, std::filesystem::path filePath)
    : handle(handle), filePath(std::move(filePath)) {}

// close_v2: a statement someone still holds keeps the connection alive as a zombie instead of leaking it.
SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(handle); }

int SqliteDatabase::Execute(std::string_view sql) {
  // sqlite3_exec needs a terminating NUL, which a string_view does not promise.
  const std::string text(sql);
  return sqlite3_exec(handle, text.c_str(), nullptr, nullptr, nullptr);
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // The length is passed, so no terminator is needed. With a null tail pointer, text after the
  // first statement is ignored.
  if (sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return SqliteStatement();
  }
  return SqliteStatement(statement);
}

std::optional<std::int64_t> SqliteDatabase::QueryInt(std::string_view sql) {
  SqliteStatement statement = Prepare(sql);
  // A NULL in the first column still counts as a row and reads as 0, not as empty.
  if (!statement.IsValid() || statement.Step() != SQLITE_ROW) return std::nullopt;
  return statement.ColumnInt64(0);
}

int SqliteDatabase::ErrorCode() const { return sqlite3_errcode(handle) & 0xff; }

std::string SqliteDatabase::ErrorMessage() const { return sqlite3_errmsg(handle); }

}  // namespace engine
