/*
 * Owns one sqlite3_stmt and passes binding, stepping and reading through to it. A run binds
 * values, calls Step, reads columns while it returns SQLITE_ROW, and calls Reset before binding
 * again. A default-built or moved-from object holds null, for which Step returns SQLITE_MISUSE.
 */
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

SqliteStatement::SqliteStatement(sqlite3_stmt* handle) : handle(handle) {}

// Finalizing null does nothing, so empty objects need no check.
SqliteStatement::~SqliteStatement() { sqlite3_finalize(handle); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  // Without this test a self-move would finalize the handle and then keep it.
  if (this != &other) {
    sqlite3_finalize(handle);
    handle = std::exchange(other.handle, nullptr);
  }
  return *this;
}

void SqliteStatement::BindInt64(int index, std::int64_t value) { sqlite3_bind_int64(handle, index, value); }

void SqliteStatement::BindDouble(int index, double value) { sqlite3_bind_double(handle, index, value); }

void SqliteStatement::BindText(int index, std::string_view value) {
  // SQLITE_TRANSIENT: SQLite copies the text, so the caller's buffer may go away before Step.
  sqlite3_bind_text64(handle, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::BindNull(int index) { sqlite3_bind_null(handle, index); }

int SqliteStatement::Step() { return handle ? sqlite3_step(handle) : SQLITE_MISUSE; }

void SqliteStatement::Reset() {
  sqlite3_reset(handle);
  // sqlite3_reset leaves bindings in place; clearing them makes a parameter that is not bound
  // again NULL instead of the previous run's value.
  sqlite3_clear_bindings(handle);
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(handle, column); }

std::int64_t SqliteStatement::ColumnInt64(int column) const { return sqlite3_column_int64(handle, column); }

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(handle, column); }

// Returns a copy, because SQLite's buffer lasts only until the next step, reset or conversion.
// NULL and empty text both give an empty string; call ColumnType first to tell them apart.
std::string SqliteStatement::ColumnText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
  // Bytes after the text call: the length of the UTF-8 form, embedded NULs included.
  const int size = sqlite3_column_bytes(handle, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace engine
