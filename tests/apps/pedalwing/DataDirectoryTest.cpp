#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "tests/support/TempDirectory.h"

namespace pedalwing_app_test {
namespace {

int RunGame(const std::string& arguments, const std::string& environment = {}) {
  const std::string command =
      environment + " " + std::string(PEDALWING_EXECUTABLE) + " " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

// --data-dir puts any run on the store in that folder, over PEDALWING_DATA_DIR; without it a headless run
// touches no store on disk at all.
TEST(DataDirectoryTest, HeadlessRunsUseTheFolderAskedForAndOtherwiseNone) {
  testing_support::TempDirectory asked;
  testing_support::TempDirectory environment;
  ASSERT_EQ(RunGame("--headless --frames 5 --data-dir " + asked.Path().string(),
                    "PEDALWING_DATA_DIR=" + environment.Path().string()),
            0);
  const std::filesystem::path store = asked.Path() / engine::KeyValueStore::DEFAULT_FILE_NAME;
  ASSERT_TRUE(std::filesystem::exists(store));
  EXPECT_FALSE(std::filesystem::exists(environment.Path() / engine::KeyValueStore::DEFAULT_FILE_NAME));
  // The start-up scene's game manager stored the quality level it restored.
  engine::KeyValueStore stored(store);
  EXPECT_TRUE(stored.HasKey("GRAPHICS_QUALITY"));

  ASSERT_EQ(RunGame("--headless --frames 5", "PEDALWING_DATA_DIR=" + environment.Path().string()), 0);
  EXPECT_TRUE(std::filesystem::is_empty(environment.Path()));
}

// --quality picks the graphics quality where the game keeps the player's choice: the game manager restores it
// from the store and keeps it there. A level with another name is refused before anything runs.
TEST(DataDirectoryTest, TheQualityAskedForIsTheOneTheRunKeeps) {
  struct Case {
    const char* level;
    int stored;
  };
  for (const Case& c : {Case{"low", 0}, Case{"high", 2}}) {
    SCOPED_TRACE(c.level);
    testing_support::TempDirectory folder;
    ASSERT_EQ(
        RunGame(std::string("--headless --frames 5 --quality ") + c.level + " --data-dir " + folder.Path().string()),
        0);
    engine::KeyValueStore stored(folder.Path() / engine::KeyValueStore::DEFAULT_FILE_NAME);
    EXPECT_EQ(stored.GetInt("GRAPHICS_QUALITY", -1), c.stored);
  }
  const int refused = RunGame("--headless --frames 5 --quality ultra");
  ASSERT_TRUE(WIFEXITED(refused));
  EXPECT_EQ(WEXITSTATUS(refused), 2);
}

}  // namespace
}  // namespace pedalwing_app_test
