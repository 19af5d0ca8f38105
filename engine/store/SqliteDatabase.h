#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/SqliteStatement.h"

struct sqlite3;

namespace engine {

// One open SQLite connection. The key-value store and the local game services share one of these, so every
// table of the player's progress lives in one file. Main thread only.
class SqliteDatabase {
 public:
  struct OpenError {
    int code = 0;
    std::string message;
  };

  enum class Mode { ReadWriteCreate, ReadOnly };

  // Opens the file, read-write and created when missing unless asked for read-only. Null on failure, with the
  // reason in *error. A read-only connection never writes the file or its journal, not even when it closes.
  static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file, OpenError* error,
                                              Mode mode = Mode::ReadWriteCreate);

  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs fixed SQL text (schema, pragmas, transaction control), never text built from data: values go through
  // Prepare and the statement's Bind calls. Returns SQLITE_OK or the error code.
  int Execute(std::string_view sql);
  SqliteStatement Prepare(std::string_view sql);
  // The first column of the first row of a fixed query ("PRAGMA user_version"); empty on error or no row.
  std::optional<std::int64_t> QueryInt(std::string_view sql);

  // The primary result code and text of the last failed call on this connection.
  int ErrorCode() const;
  std::string ErrorMessage() const;

  const std::filesystem::path& FilePath() const { return filePath; }

 private:
  SqliteDatabase(sqlite3* handle, std::filesystem::path filePath);

  sqlite3* handle;
  std::filesystem::path filePath;
};

}  // namespace engine
