#include "engine/store/SqliteTransaction.h"

#include <sqlite3.h>

#include "engine/store/SqliteDatabase.h"

namespace engine {

// IMMEDIATE takes the write lock up front, so a busy database fails here rather than halfway through.
SqliteTransaction::SqliteTransaction(SqliteDatabase& database)
    : database(database), active(database.Execute("BEGIN IMMEDIATE") == SQLITE_OK) {}

SqliteTransaction::~SqliteTransaction() {
  if (active) database.Execute("ROLLBACK");
}

bool SqliteTransaction::Commit() {
  if (!active) return false;
  if (database.Execute("COMMIT") != SQLITE_OK) return false;  // the destructor rolls back
  active = false;
  return true;
}

}  // namespace engine
