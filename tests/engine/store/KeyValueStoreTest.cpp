/*
 * Checks the key-value store's contract: typed values, changes held in memory until a flush,
 * transactions that merge flushes, and what happens when the file is locked, cannot be opened or
 * holds bad rows. Most checks open a second store on the same file, because a store's own reads
 * also show changes it has not written yet. Raw opens the file beneath the store, to take locks or
 * plant rows the store itself would not write. The log capture lives as long as the fixture, so
 * tests that count messages either clear it first or count everything since the start.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/StoreTransaction.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using engine::SqliteDatabase;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return directory.Path() / KeyValueStore::DEFAULT_FILE_NAME; }

  // Uses EXPECT because an ASSERT can only return from a void function; a failed open is therefore
  // recorded and the null pointer still returned.
  std::unique_ptr<SqliteDatabase> Raw() const {
    auto database = SqliteDatabase::Open(File(), nullptr);
    EXPECT_NE(database, nullptr);
    return database;
  }

  testing_support::TempDirectory directory;
  LogCapture log;
};

TEST_F(KeyValueStoreTest, ValuesOfEveryTypeSurviveReopening) {
  // The explicit length keeps the bytes after the NUL; built from the literal alone, the string
  // would stop at "a".
  const std::string withNul("a\0b", 3);
  {
    KeyValueStore store(File());
    EXPECT_TRUE(store.IsPersistent());
    store.SetInt("int.min", std::numeric_limits<int>::min());
    store.SetInt("int.max", std::numeric_limits<int>::max());
    // Smaller than the smallest normal float, about 1.18e-38, so a path that flushes subnormals to
    // zero would show up.
    store.SetFloat("float.small", 1e-38f);
    // 0.1f has no exact decimal or binary form, yet the comparison below is exact. Widening a
    // float to SQLite's double and narrowing it again loses nothing; a trip through rounded text
    // might.
    store.SetFloat("float.tenth", 0.1f);
    store.SetFloat("float.inf", -std::numeric_limits<float>::infinity());
    // SQLite turns a bound NaN into NULL, so this value does not survive as an ordinary REAL.
    store.SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("string.empty", "");
    store.SetString("string.utf8", "Ünïcødé ✈");
    store.SetString("string.nul", withNul);
    // Would end the statement if the key were pasted into the SQL text, so it has to travel as a
    // bound parameter.
    store.SetString("quote'); DROP TABLE kv; --", "injection is data");
    ASSERT_TRUE(store.Flush());
  }
  KeyValueStore store(File());
  EXPECT_EQ(store.GetInt("int.min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetInt("int.max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetFloat("float.small"), 1e-38f);
  EXPECT_EQ(store.GetFloat("float.tenth"), 0.1f);
  EXPECT_EQ(store.GetFloat("float.inf"), -std::numeric_limits<float>::infinity());
  // NaN compares unequal to itself, hence isnan; the default of 1.0f makes sure a missing key
  // cannot pass.
  EXPECT_TRUE(std::isnan(store.GetFloat("float.nan", 1.0f)));
  EXPECT_TRUE(store.HasKey("string.empty"));
  // An empty string is a stored value, not a missing one, so the default must not replace it.
  EXPECT_EQ(store.GetString("string.empty", "default"), "");
  EXPECT_EQ(store.GetString("string.utf8"), "Ünïcødé ✈");
  EXPECT_EQ(store.GetString("string.nul"), withNul);
  EXPECT_EQ(store.GetString("quote'); DROP TABLE kv; --"), "injection is data");
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
  KeyValueStore store(File());
  store.SetInt("Key", 1);
  store.SetInt("key", 2);
  ASSERT_TRUE(store.Flush());
  // Matches neither stored spelling, so this delete must leave both values alone.
  store.DeleteKey("KEY");
  ASSERT_TRUE(store.Flush());
  store.Close();
  KeyValueStore reopened(File());
  EXPECT_EQ(reopened.GetInt("Key"), 1);
  EXPECT_EQ(reopened.GetInt("key"), 2);
  EXPECT_FALSE(reopened.HasKey("KEY"));
}

TEST_F(KeyValueStoreTest, WritesAreVisibleAtOnceButReachTheFileOnlyAtFlush) {
  KeyValueStore store(File());
  store.SetInt("a", 1);
  // A key has one value of one type: the string replaces the integer set just before.
  store.SetString("a", "now a string");
  EXPECT_EQ(store.GetString("a"), "now a string");
  EXPECT_TRUE(store.HasPendingChanges());
  {
    KeyValueStore other(File());
    EXPECT_FALSE(other.HasKey("a"));
  }
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasPendingChanges());
  {
    KeyValueStore other(File());
    EXPECT_EQ(other.GetString("a"), "now a string");
  }

  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetString("a", "gone"), "gone");
  {
    KeyValueStore other(File());
    // The delete is pending like a write, so the file still has the key until the next flush.
    EXPECT_TRUE(other.HasKey("a"));
  }
  ASSERT_TRUE(store.Flush());
  KeyValueStore other(File());
  EXPECT_FALSE(other.HasKey("a"));
}

// Flushes inside a transaction (nested ones too) wait for its end and go out as one commit; a write that asked
// for no flush stays pending after it, as it would without one.
TEST_F(KeyValueStoreTest, ATransactionHoldsItsFlushesBackAndMakesOneCommitAtItsEnd) {
  auto store = std::make_shared<KeyValueStore>(File());
  std::vector<engine::FlushStep> steps;
  store->SetFlushHook([&](engine::FlushStep step) { steps.push_back(step); });
  // Opens a new store on each call, so it sees only what has been committed to the file.
  const auto onFile = [this](const char* key) { return KeyValueStore(File()).HasKey(key); };
  {
    engine::StoreTransaction outer(store);
    store->SetFloat("best", 120.0f);
    // Inside a transaction Flush answers true although nothing has been written yet; the result
    // that counts is the one from Commit.
    EXPECT_TRUE(store->Flush());
    {
      engine::StoreTransaction inner(store);
      store->SetInt("unlocked", 1);
      // The end of the inner transaction must not commit either; only the outermost one writes.
      store->Flush();
    }
    store->SetString("flag", "PropellerT2");
    store->Flush();
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(onFile("best"));
    EXPECT_EQ(store->GetInt("unlocked"), 1);
    EXPECT_TRUE(outer.Commit());
  }
  using engine::FlushStep;
  // One Write per changed key (best, unlocked, flag) between a single Begin and Commit, although
  // Flush was called three times.
  EXPECT_EQ(steps, (std::vector<FlushStep>{FlushStep::Begin, FlushStep::Write, FlushStep::Write, FlushStep::Write,
                                           FlushStep::Commit}));
  EXPECT_TRUE(onFile("best") && onFile("unlocked") && onFile("flag"));

  steps.clear();
  {
    // No flush is asked for inside, so the end of this transaction writes nothing and the delete
    // waits for the explicit Flush below.
    engine::StoreTransaction quiet(store);
    store->DeleteKey("flag");
  }
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(onFile("flag"));
}

TEST_F(KeyValueStoreTest, DeleteAllThenWritesKeepsOnlyTheLaterWrites) {
  {
    KeyValueStore store(File());
    store.SetInt("old.1", 1);
    store.SetInt("old.2", 2);
    ASSERT_TRUE(store.Flush());
    // Clears keys that are already on disk, then a write and a delete follow before the same
    // flush. The order has to survive: applying the clear last would lose "new", and dropping it
    // would bring back "old.1".
    store.DeleteAll();
    store.SetInt("new", 3);
    store.DeleteKey("old.2");
    EXPECT_FALSE(store.HasKey("old.1"));
    ASSERT_TRUE(store.Flush());
  }
  KeyValueStore store(File());
  EXPECT_FALSE(store.HasKey("old.1"));
  EXPECT_FALSE(store.HasKey("old.2"));
  EXPECT_EQ(store.GetInt("new"), 3);
}

TEST_F(KeyValueStoreTest, CloseAndTheDestructorFlush) {
  {
    KeyValueStore store(File());
    store.SetInt("by.destructor", 7);
  }
  KeyValueStore store(File());
  EXPECT_EQ(store.GetInt("by.destructor"), 7);
  store.SetInt("by.close", 8);
  store.Close();
  EXPECT_FALSE(store.IsPersistent());
  // Values stay readable from memory after Close, though the store no longer has a file behind it.
  EXPECT_EQ(store.GetInt("by.close"), 8);
  KeyValueStore reopened(File());
  EXPECT_EQ(reopened.GetInt("by.close"), 8);
}

TEST_F(KeyValueStoreTest, UsesWalJournalAndFullSync) {
  KeyValueStore store(File());
  // synchronous belongs to a connection and is not stored in the file, so it has to be asked on
  // the store's own connection; one from Raw would report its own setting.
  SqliteDatabase* database = store.Database();
  ASSERT_NE(database, nullptr);
  auto mode = database->Prepare("PRAGMA journal_mode");
  ASSERT_EQ(mode.Step(), SQLITE_ROW);
  EXPECT_EQ(mode.ColumnText(0), "wal");
  EXPECT_EQ(database->QueryInt("PRAGMA synchronous"), 2);  // FULL
}

// onFlushed tells only of flushes that changed the file: the browser build copies the file out after each.
TEST_F(KeyValueStoreTest, FailedFlushKeepsTheChangesForTheNextOne) {
  KeyValueStore store(File());
  int flushed = 0;
  store.onFlushed.Subscribe([&] { ++flushed; });
  store.SetInt("kept", 5);
  {
    // Another connection holds the write lock past the store's busy timeout.
    auto blocker = Raw();
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything, so the store's flush
    // cannot start its own write.
    ASSERT_EQ(blocker->Execute("BEGIN IMMEDIATE"), SQLITE_OK);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasPendingChanges());
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("the changes stay pending"), std::string::npos);
    // Releases the lock, so the same pending change can go out with the next Flush.
    blocker->Execute("ROLLBACK");
  }
  EXPECT_EQ(flushed, 0);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(flushed, 1);
  EXPECT_TRUE(store.Flush());  // nothing pending
  EXPECT_EQ(flushed, 1);
  KeyValueStore other(File());
  EXPECT_EQ(other.GetInt("kept"), 5);
}

TEST_F(KeyValueStoreTest, MemoryOnlyStoreKeepsValuesAndNeedsNoFile) {
  KeyValueStore store;
  store.SetFloat("f", 2.5f);
  // With no file by choice, a flush succeeds and clears the pending state. A store that was given
  // a path it cannot open fails its flushes instead, as the next test shows.
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(store.GetFloat("f"), 2.5f);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(KeyValueStoreTest, UnopenableFileRunsInMemoryWithAnError) {
  // A folder where the file should be: SQLite cannot open it, and nothing about it is damage to move aside.
  std::filesystem::create_directory(File());
  KeyValueStore store(File());
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_FALSE(store.MovedAsideFile().has_value());
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find("kept in memory only"), std::string::npos);
  store.SetInt("x", 1);
  EXPECT_EQ(store.GetInt("x"), 1);
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  // One error from opening plus one from the first failed flush; the second flush fails silently.
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u) << "the failed flush is reported once";
  EXPECT_TRUE(std::filesystem::is_directory(File()));
}

// Values that cannot be read as asked: the caller's default, with a warning naming the key.
TEST_F(KeyValueStoreTest, BadStoredValuesReadAsTheDefaultWithAWarning) {
  {
    KeyValueStore store(File());
    store.SetInt("int", 4);
    store.SetFloat("float", 1.5f);
    store.SetString("string", "text");
    store.SetString("empty", "");
    ASSERT_TRUE(store.Flush());
  }
  {
    // Rows a hand edit or another program could leave behind.
    auto raw = Raw();
    // The columns are key, kind and value, with kind 0 read as int, 1 as float and 2 as string.
    // 1099511627776 is 2 to the 40th, too big for an int, and 1e300 is beyond a float's range of
    // about 3.4e38. All seven rows are unreadable, which is the count expected at open.
    ASSERT_EQ(raw->Execute("INSERT INTO kv VALUES ('int.as.text', 0, 'abc'), ('int.too.big', 0, 1099511627776), "
                           "('float.empty.text', 1, ''), ('float.too.big', 1, 1e300), ('string.as.int', 2, 5), "
                           "('unknown.kind', 7, 1), ('int.blob', 0, x'00')"),
              SQLITE_OK);
  }
  KeyValueStore store(File());
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 7u) << "each unreadable row is reported once, at open";
  log.Clear();

  enum class Read { Int, Float, String };
  struct Case {
    const char* key;
    Read read;
    bool warns;
  };
  // warns is true where a good value is read as another type, which is reported at the read. Rows
  // rejected at open and keys that never existed give the default silently. A float is not cut
  // down to an int either: 1.5 read as int gives the default, not 1.
  const Case cases[] = {
      {"int", Read::Float, true},
      {"int", Read::String, true},
      {"float", Read::Int, true},
      {"string", Read::Int, true},
      {"string", Read::Float, true},
      {"empty", Read::Int, true},
      {"empty", Read::Float, true},
      {"int.as.text", Read::Int, false},
      {"int.as.text", Read::String, false},
      {"int.too.big", Read::Int, false},
      {"float.empty.text", Read::Float, false},
      {"float.too.big", Read::Float, false},
      {"string.as.int", Read::String, false},
      {"unknown.kind", Read::Int, false},
      {"int.blob", Read::Int, false},
      {"missing", Read::Int, false},
      {"missing", Read::Float, false},
      {"missing", Read::String, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    log.Clear();
    switch (c.read) {
      // The defaults differ from every stored value, so getting one back proves the stored value
      // was not used.
      case Read::Int: EXPECT_EQ(store.GetInt(c.key, -9), -9); break;
      case Read::Float: EXPECT_EQ(store.GetFloat(c.key, -9.5f), -9.5f); break;
      case Read::String: EXPECT_EQ(store.GetString(c.key, "fallback"), "fallback"); break;
    }
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      EXPECT_NE(warnings[0].find(std::string("\"") + c.key + "\""), std::string::npos) << warnings[0];
    }
  }
  // The unreadable rows read as missing, and the good ones still read as stored.
  EXPECT_FALSE(store.HasKey("int.as.text"));
  // Reading a value as the wrong type must not have changed or removed it.
  EXPECT_EQ(store.GetInt("int"), 4);
  EXPECT_EQ(store.GetFloat("float"), 1.5f);
  EXPECT_EQ(store.GetString("string"), "text");
  log.Clear();
  store.SetInt("int.as.text", 12);
  ASSERT_TRUE(store.Flush());
  store.Close();
  KeyValueStore reopened(File());
  EXPECT_EQ(reopened.GetInt("int.as.text"), 12);
  // Seven bad rows less the overwritten one. The other six are still in the file, because opening
  // it does not delete rows it cannot read.
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 6u) << "an overwritten bad row is healthy again";
}

}  // namespace
