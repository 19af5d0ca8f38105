/*
 * Gives the store files it must not use and checks that each is moved aside under a new name, byte
 * for byte, while an empty, working file takes its place. A DamageCase builds the bad file and
 * names the reason expected in the log; the shared test body then opens a store on it, writes a
 * value and reopens. Two further tests cover a leftover WAL beside a ruined main file and two
 * damaged files in quick succession.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteDatabase.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using engine::SqliteDatabase;
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates first, so no old bytes are left behind a shorter replacement.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The asserts return from this helper only, so after a failure the caller still goes on.
void Exec(const fs::path& file, const char* sql) {
  auto database = SqliteDatabase::Open(file, nullptr);
  ASSERT_NE(database, nullptr);
  ASSERT_EQ(database->Execute(sql), SQLITE_OK) << database->ErrorMessage();
}

// A healthy store spread over many pages, checkpointed into the main file by the close.
void WriteLargeStore(const fs::path& file) {
  KeyValueStore store(file);
  // 400 values of 200 bytes make 80,000 bytes of text alone, enough for both halves of the file to
  // hold pages in use.
  for (int i = 0; i < 400; ++i) store.SetString("key." + std::to_string(i), std::string(200, 'a' + i % 26));
  ASSERT_TRUE(store.Flush());
}

// "store.db.corrupt-YYYYMMDD-HHMMSS"
bool IsMovedAsideName(const std::string& name) {
  const std::string prefix = "store.db.corrupt-";
  // The prefix has 17 characters and the stamp 15, so the name has 32: eight digits, a dash at
  // index 25, then six digits. A name with anything added after the stamp is rejected.
  if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const bool dash = i == prefix.size() + 8;
    // isdigit is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast.
    if (dash ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> damage;
  const char* reason;  // part of the logged reason
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class StoreDamagedFileTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  fs::path File() const { return directory.Path() / KeyValueStore::DEFAULT_FILE_NAME; }
  testing_support::TempDirectory directory;
};

TEST_P(StoreDamagedFileTest, IsMovedAsideAndTheStoreStartsEmptyWithAHealthyFile) {
  GetParam().damage(File());
  // Taken after the damage and before the store opens the file, as the reference for the moved
  // copy.
  const std::string damagedBytes = ReadBytes(File());
  ASSERT_FALSE(damagedBytes.empty());

  // Starts after the damage is done, so messages from stores used to build the bad file do not
  // count towards the single warning.
  LogCapture log;
  {
    KeyValueStore store(File());
    ASSERT_TRUE(store.IsPersistent());
    ASSERT_TRUE(store.MovedAsideFile().has_value());
    const fs::path aside = *store.MovedAsideFile();
    EXPECT_EQ(aside.parent_path(), File().parent_path());
    EXPECT_TRUE(IsMovedAsideName(aside.filename().string())) << aside;
    // Opening must not have repaired, checkpointed or otherwise touched the file before moving it.
    EXPECT_EQ(ReadBytes(aside), damagedBytes) << "the damaged file is kept as it was";

    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(File().string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(aside.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(GetParam().reason), std::string::npos) << warnings[0];
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    EXPECT_FALSE(store.HasKey("key.1"));
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Flush());
  }
  log.Clear();
  KeyValueStore reopened(File());
  // The replacement must itself pass the checks at open; otherwise each start would move another
  // file aside and lose the values again.
  EXPECT_FALSE(reopened.MovedAsideFile().has_value());
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(reopened.GetInt("fresh"), 1);
  auto check = reopened.Database()->Prepare("PRAGMA integrity_check");
  ASSERT_EQ(check.Step(), SQLITE_ROW);
  EXPECT_EQ(check.ColumnText(0), "ok");
}

// The cases fail at different depths, from bytes that are no database to a sound file of another
// schema version, and each must be caught for its own reason. A change to the order of the checks
// can therefore break a case although the file is still moved aside.
INSTANTIATE_TEST_SUITE_P(Files, StoreDamagedFileTest,
                         ::testing::Values(DamageCase{"GarbageBytes",
                                                      [](const fs::path& file) {
                                                        WriteBytes(file, std::string(5000, '\x5a') + "not sqlite");
                                                      },
                                                      "file is not a database"},
                                           DamageCase{"TruncatedDatabase",
                                                      [](const fs::path& file) {
                                                        WriteLargeStore(file);
                                                        // The header survives in the first half and still
                                                        // describes the full size, so the file looks like a
                                                        // database but its pages are missing.
                                                        fs::resize_file(file, fs::file_size(file) / 2);
                                                      },
                                                      "malformed"},
                                           DamageCase{"OverwrittenPages",
                                                      [](const fs::path& file) {
                                                        WriteLargeStore(file);
                                                        std::string bytes = ReadBytes(file);
                                                        // Scribble over the second half, page headers and all; the
                                                        // header stays valid.
                                                        for (std::size_t i = bytes.size() / 2; i < bytes.size(); i += 7)
                                                          bytes[i] = '\x7f';
                                                        WriteBytes(file, bytes);
                                                      },
                                                      "quick check failed"},
                                           DamageCase{"ForeignSqliteDatabase",
                                                      [](const fs::path& file) {
                                                        // A sound database, but without the store's
                                                        // application id: it belongs to something else and
                                                        // must be kept, not written into.
                                                        Exec(file,
                                                             "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)");
                                                      },
                                                      "foreign SQLite database"},
                                           DamageCase{"OurHeaderWithoutTheTable",
                                                      [](const fs::path& file) {
                                                        // Application id and version match the store's, so
                                                        // only the look at the tables themselves can reject
                                                        // this file.
                                                        const std::string sql =
                                                            "CREATE TABLE other (x); PRAGMA application_id = " +
                                                            std::to_string(KeyValueStore::APPLICATION_ID) +
                                                            "; PRAGMA user_version = 1";
                                                        Exec(file, sql.c_str());
                                                      },
                                                      "wrong schema"},
                                           DamageCase{"UnknownSchemaVersion",
                                                      [](const fs::path& file) {
                                                        { KeyValueStore store(file); }
                                                        // The store above is closed by its scope before the
                                                        // version is changed, leaving a file that is right
                                                        // in all but its version number.
                                                        Exec(file, "PRAGMA user_version = 99");
                                                      },
                                                      "unknown schema version 99"}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(StoreDamagedFile, StaleJournalFilesMoveWithTheFileAndNeverReachTheNewOne) {
  testing_support::TempDirectory directory;
  const fs::path file = directory.Path() / "store.db";
  // A WAL holding a committed write on top of a checkpointed file, whose main file is since lost to garbage.
  {
    {
      KeyValueStore store(file);
      // Not flushed by hand; the store's destructor writes it and, as the last connection closes,
      // moves it into the main file.
      store.SetString("checkpointed", "old");
    }
    KeyValueStore store(file);
    store.SetString("from.the.old.file", "old");
    ASSERT_TRUE(store.Flush());
    // Copied while the store is open, because SQLite checkpoints and deletes the WAL when the last
    // connection closes. It is put back after the close, next to a main file that no longer
    // matches it.
    const std::string wal = ReadBytes(file.string() + "-wal");
    ASSERT_FALSE(wal.empty());
    store.Close();
    WriteBytes(file, std::string(4096, '\x01'));
    WriteBytes(file.string() + "-wal", wal);
  }
  ASSERT_TRUE(fs::exists(file.string() + "-wal"));

  LogCapture log;
  KeyValueStore store(file);
  ASSERT_TRUE(store.MovedAsideFile().has_value());
  // The WAL takes the new name of its main file plus -wal, so the two still belong together.
  EXPECT_TRUE(fs::exists(store.MovedAsideFile()->string() + "-wal"));
  // Had the old WAL stayed beside the fresh file, SQLite could have taken it for that file's own
  // journal.
  EXPECT_FALSE(store.HasKey("from.the.old.file"));
  store.SetInt("new", 1);
  ASSERT_TRUE(store.Flush());
  store.Close();
  KeyValueStore reopened(file);
  // Checked again after a close and a reopen, since a leftover journal would come into play when
  // the file is opened.
  EXPECT_FALSE(reopened.HasKey("from.the.old.file"));
  EXPECT_EQ(reopened.GetInt("new"), 1);
}

TEST(StoreDamagedFile, ASecondDamageInTheSameSecondGetsItsOwnName) {
  testing_support::TempDirectory directory;
  const fs::path file = directory.Path() / "store.db";
  LogCapture log;
  std::vector<fs::path> asides;
  for (int i = 0; i < 2; ++i) {
    // The number gives each round its own bytes, so it can be told later which damaged file is
    // which.
    WriteBytes(file, "garbage number " + std::to_string(i) + std::string(200, '#'));
    KeyValueStore store(file);
    ASSERT_TRUE(store.MovedAsideFile().has_value());
    asides.push_back(*store.MovedAsideFile());
    // Closed before the new healthy file is removed, so the next round's garbage is not written
    // under an open connection.
    store.Close();
    fs::remove(file);
  }
  // Same second or not, both damaged files are still there with their own bytes.
  EXPECT_NE(asides[0], asides[1]);
  // "garbage number 0" is exactly 16 characters, so the comparison covers the digit that tells the
  // rounds apart. A second move that overwrote the first would show here.
  EXPECT_EQ(ReadBytes(asides[0]).substr(0, 16), "garbage number 0");
  EXPECT_EQ(ReadBytes(asides[1]).substr(0, 16), "garbage number 1");
}

}  // namespace
