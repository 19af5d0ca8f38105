#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pedalwing_app_test
