/*
 * Checks which directory is chosen from three environment variables, and how the player store
 * opens there, keeps its values across a close, or falls back to memory. The tests steer
 * everything through the process environment and then call the store's static functions, so they
 * share two pieces of global state. The fixture records the variables before a test and afterwards
 * restores them and closes the store, so nothing carries over into the next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/PlayerStore.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::DataDirectory;
using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerStore;
namespace fs = std::filesystem;

// Saves and restores the variables the data directory depends on.
class StoreDataDirectoryTest : public ::testing::Test {
 protected:
  // SetUp pushes the saved values in this order and TearDown matches them up by index, so both
  // must walk this same array.
  static constexpr const char* VARIABLES[] = {"PEDALWING_DATA_DIR", "XDG_DATA_HOME", "HOME"};

  void SetUp() override {
    for (const char* name : VARIABLES) {
      const char* value = std::getenv(name);
      // The value is copied into a string because a later setenv may invalidate the pointer from
      // getenv. An unset variable becomes nullopt, which keeps it distinct from one set to an
      // empty string.
      saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved.size(); ++i) Set(VARIABLES[i], saved[i] ? saved[i]->c_str() : nullptr);
    PlayerStore::Close();
  }
  static void Set(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

  std::vector<std::optional<std::string>> saved;
  testing_support::TempDirectory directory;
};

TEST_F(StoreDataDirectoryTest, FollowsOverrideThenXdgThenHome) {
  struct Case {
    const char* overridden;
    const char* xdg;
    const char* home;
    std::optional<fs::path> expected;
  };
  // The override is used as given, while the other two get a suffix. An empty value counts as
  // unset, and a relative XDG path is passed over, so "relative/xdg" ends in the directory under
  // HOME.
  const Case cases[] = {
      {"/data/override", "/xdg", "/home/p", fs::path("/data/override")},
      {"", "/xdg", "/home/p", fs::path("/xdg/pedalwing")},
      {nullptr, "/xdg", "/home/p", fs::path("/xdg/pedalwing")},
      {nullptr, "relative/xdg", "/home/p", fs::path("/home/p/.local/share/pedalwing")},
      {nullptr, "", "/home/p", fs::path("/home/p/.local/share/pedalwing")},
      {nullptr, nullptr, "/home/p", fs::path("/home/p/.local/share/pedalwing")},
      {nullptr, nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    Set("PEDALWING_DATA_DIR", c.overridden);
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(DataDirectory::Resolve(), c.expected)
        << (c.overridden ? c.overridden : "-") << " " << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
  }
}

TEST_F(StoreDataDirectoryTest, PlayerStoreOpensInTheDataDirectoryAndCloseFlushes) {
  // The test creates neither of these two levels, so opening the store has to make them.
  const fs::path data = directory.Path() / "nested" / "data";
  Set("PEDALWING_DATA_DIR", data.c_str());
  LogCapture log;
  PlayerStore::Open();
  EXPECT_TRUE(PlayerStore::Current().IsPersistent());
  EXPECT_EQ(PlayerStore::Current().FilePath(), data / "store.db");
  PlayerStore::SetInt("count", 3);
  PlayerStore::SetFloat("best", 12.5f);
  PlayerStore::SetString("name", "Ada");
  PlayerStore::Close();
  EXPECT_FALSE(PlayerStore::IsOpen());

  // The store was closed, so the values read below can only come from the file.
  PlayerStore::Open();
  EXPECT_EQ(PlayerStore::GetInt("count"), 3);
  EXPECT_EQ(PlayerStore::GetFloat("best"), 12.5f);
  EXPECT_EQ(PlayerStore::GetString("name"), "Ada");
  EXPECT_TRUE(PlayerStore::HasKey("name"));
  PlayerStore::DeleteKey("name");
  EXPECT_TRUE(PlayerStore::Flush());
  PlayerStore::DeleteAll();
  EXPECT_FALSE(PlayerStore::HasKey("count"));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(StoreDataDirectoryTest, PlayerStoreUsedBeforeOpenWorksInMemoryWithOneWarning) {
  LogCapture log;
  // Starts from a closed store. The four uses that follow, from SetInt to Current, must together
  // log a single warning.
  PlayerStore::Close();
  PlayerStore::SetInt("early", 1);
  EXPECT_EQ(PlayerStore::GetInt("early"), 1);
  EXPECT_TRUE(PlayerStore::Flush());
  EXPECT_FALSE(PlayerStore::Current().IsPersistent());
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(StoreDataDirectoryTest, NoDataDirectoryMeansAMemoryStoreAndAnError) {
  // All three have to go, since any one of them could still yield a directory.
  Set("PEDALWING_DATA_DIR", nullptr);
  Set("XDG_DATA_HOME", nullptr);
  Set("HOME", nullptr);
  LogCapture log;
  PlayerStore::Open();
  EXPECT_FALSE(PlayerStore::Current().IsPersistent());
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

}  // namespace
