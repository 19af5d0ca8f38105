#pragma once

namespace engine {

class SqliteDatabase;

// BEGIN IMMEDIATE on construction; rolls back on destruction unless Commit succeeded, so an early return or a
// failed statement never leaves half a change behind.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& database);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // False when BEGIN failed (the database's ErrorMessage says why); nothing may be written then.
  bool IsActive() const { return active; }
  bool Commit();

 private:
  SqliteDatabase& database;
  bool active;
};

}  // namespace engine
